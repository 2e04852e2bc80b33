// SPDX-License-Identifier: GPL-3.0-or-later
#include "fontfallback.h"

#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFonts, "ospra.fonts")

void installFontFallback()
{
    // Noto Sans CJK is what the set-up installs; the others are what other distributions ship under the
    // same role. Each covers Latin as well, so English texts keep the same face as the Chinese ones.
    const QStringList fallbacks = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                                   QStringLiteral("Source Han Sans CN"), QStringLiteral("WenQuanYi Micro Hei"),
                                   QStringLiteral("Droid Sans Fallback")};
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), fallbacks);
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), fallbacks);

    const QStringList installed = QFontDatabase::families();
    for (const QString &family : fallbacks) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return;
    }
    qCWarning(lcFonts) << "no CJK sans font found (looked for" << fallbacks.join(QStringLiteral(", "))
                       << "); Chinese texts may show as boxes - install fonts-noto-cjk";
}
