// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoptexts.h"

#include "langtables.h"
#include "systemlanguage.h"

// Works one character at a time, so a backslash already in the text is doubled and never read as
// the start of an escape: a backslash followed by a line break becomes the four characters \\\n.
QString DesktopTexts::escaped(const QString &text)
{
    QString value;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

QStringList DesktopTexts::translatedLines(const LangTables &tables, const QString &key, Slot slot, QStringList *missing)
{
    QStringList lines;
    // Produces lines per shipped translation. A translation whose table is missing or whose slot
    // is empty produces no line, only an entry in *missing, which is written without a null check.
    for (const SystemLanguage::Translation &translation : SystemLanguage::translations()) {
        const QString text = tables.hasLanguage(translation.code)
            ? tables.getLangStrings(QStringLiteral("desktop"), translation.code).value(slot)
            : QString();
        if (text.isEmpty()) {
            missing->append(QStringLiteral("%1 has no %2").arg(translation.code, key));
            continue;
        }
        // A translation listed for two desktop locales yields two lines carrying the same escaped
        // text.
        for (const QString &locale : translation.desktopLocales)
            lines.append(QStringLiteral("%1[%2]=%3").arg(key, locale, escaped(text)));
    }
    return lines;
}
