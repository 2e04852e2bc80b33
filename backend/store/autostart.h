// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The XDG autostart entry that starts ospra with the desktop session, tray only:
// $XDG_CONFIG_HOME/autostart/<application id>.desktop. The settings keep the user's choice under
// SettingsKeys::autoStart; the entry follows it.
namespace Autostart {

QString entryPath();

// The entry's text for the ospra executable at program, on the data directory dataDir (empty: the
// default one), its comment translated by the language files of the data root (the working directory).
QByteArray entry(const QString &program, const QString &dataDir = QString());

// Writes the entry (atomically) when on, removes it when off; the entry keeps the data directory this
// process was started on (DataRoot::explicitRoot). False, with the reason in *why, when the entry
// could not be written or removed; it is then as it was.
bool apply(bool on, const QString &program, QString *why);

} // namespace Autostart
