// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemlanguage.h"

#include "settingskeys.h"
#include "settingsstore.h"
#include "storelog.h"

QLocale SystemLanguage::messagesLocale()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return QLocale(value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0));
    }
    return QLocale::system();
}

QString SystemLanguage::forLocale(const QLocale &locale)
{
    return locale.language() == QLocale::Chinese ? QStringLiteral("ChineseSimplified") : QStringLiteral("English");
}

bool SystemLanguage::settle(SettingsStore &store, const QLocale &locale)
{
    if (!store.getGlobalData(SettingsKeys::language).toString().isEmpty())
        return true;
    const QString language = forLocale(locale);
    if (!store.setGlobalData(SettingsKeys::language, language)) {
        qCWarning(lcStore) << "cannot store the system's language" << language;
        return false;
    }
    qCDebug(lcStore) << "no language chosen yet; the system's locale" << locale.name() << "gives" << language;
    return true;
}
