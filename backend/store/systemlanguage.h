// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

class SettingsStore;

// The first start follows the desktop's language: settings that name no language yet get the one of
// the system locale; a stored choice is never changed.
namespace SystemLanguage {

// The locale of the messages category as the C library picks it: LC_ALL, else LC_MESSAGES, else LANG
// (codeset and modifier ignored); QLocale::system() when none is set.
QLocale messagesLocale();

// ChineseSimplified for any Chinese locale, English for every other.
QString forLocale(const QLocale &locale);

// Stores forLocale(locale) as common/language when the settings have none. False when it could not
// be written.
bool settle(SettingsStore &store, const QLocale &locale = messagesLocale());

} // namespace SystemLanguage
