// SPDX-License-Identifier: GPL-3.0-or-later
#include "safename.h"

#include <algorithm>

bool SafeName::isValid(const QString &name, QString *why)
{
    // Sets *why only when given and returns false, so each check returns its result directly.
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (name.isEmpty())
        return refuse(QStringLiteral("the name is empty"));
    // Catches ".", ".." and hidden names before the next check.
    if (name.startsWith(QLatin1Char('.')))
        return refuse(QStringLiteral("the name starts with a dot"));
    // " . " or "   " is refused; a name of only dots already fell to the check above.
    if (std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('.'); }))
        return refuse(QStringLiteral("the name is only dots and spaces"));
    // Length is counted in UTF-16 code units, so a character outside the BMP counts as two.
    if (name.size() > kMaxLength)
        return refuse(QStringLiteral("the name is longer than %1 characters").arg(kMaxLength));
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return refuse(QStringLiteral("the name holds a path separator"));
        // Other_Control covers NUL and the other C0 and C1 control characters.
        if (c.category() == QChar::Other_Control)
            return refuse(QStringLiteral("the name holds a control character"));
    }
    return true;
}
