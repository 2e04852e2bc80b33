// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class SettingsStore;

// The first start follows the desktop's language: settings that name no language yet get the one the
// session asks for; a stored choice is never changed.
namespace SystemLanguage {

// The language file shipped for one locale name ("zh_TW", "de_DE.UTF-8", "zh-Hant", "es"; codeset and
// modifier ignored): Traditional Chinese for the Hant script, which zh_TW, zh_HK and zh_MO imply.
// Empty when no file is shipped for the name's language.
QString forLocaleName(const QString &name);

// Chosen as gettext chooses a catalogue: the messages locale is LC_ALL, else LC_MESSAGES, else LANG;
// unless that is C or POSIX, the colon-separated LANGUAGE list comes first and, when set, alone.
// The first name with a shipped file wins; English when none has one.
QString fromEnvironment(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

// A shipped language other than English, and the locales its desktop entry keys are written for.
struct Translation
{
    QString code;
    QStringList desktopLocales;
};

// Every shipped language but English.
QList<Translation> translations();

// Stores `language` as common/language when the settings have none. False when it could not be
// written.
bool settle(SettingsStore &store, const QString &language = fromEnvironment());

} // namespace SystemLanguage
