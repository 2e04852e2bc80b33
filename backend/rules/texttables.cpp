// SPDX-License-Identifier: GPL-3.0-or-later
#include "texttables.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTexts, "ospra.texts")

QStringList TextTables::merged(const QStringList &builtIn, const QStringList &table)
{
    // Only logs the gap; a short table still merges, and the missing positions stay English.
    if (table.size() < builtIn.size())
        qCDebug(lcTexts) << "language table has" << table.size() << "of" << builtIn.size()
                         << "texts; the rest stay built-in";
    QStringList result = builtIn;
    for (int i = 0; i < table.size(); ++i) {
        // Entries past builtIn are appended even when empty, while an empty entry inside builtIn
        // keeps the English text.
        if (i >= result.size())
            result << table[i];
        else if (!table[i].isEmpty())
            result[i] = table[i];
    }
    return result;
}
