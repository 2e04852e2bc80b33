// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program's modules/... files lie.
//  - an explicit directory (--data-dir) wins;
//  - else the executable's directory when its modules/setting/apConfig.bin is writable (build tree,
//    portable install);
//  - else the per-user data directory, seeded on first run from the installed factory copy.
// A directory without settings is seeded from the factory copy, file by file, never overwriting.
namespace DataRoot {

QString resolve(const QString &executableDir, const QString &explicitDir = QString());

// The installed factory modules/ folder for an executable in <prefix>/bin, empty when none is found.
QString factoryModules(const QString &executableDir);

// Copies every file of factoryModulesDir missing under root/modules; a factory profile only when it
// passes the check an imported profile passes. False when a copy failed or was refused, with the
// first reason in *error when given.
bool seed(const QString &root, const QString &factoryModulesDir, QString *error = nullptr);

// Stores the system locale's language in settings that name none yet; false when it cannot be stored.
// The window does this at every start, enter() only for settings it has just seeded, so that a
// reading command never writes.
bool settleLanguage(const QString &root);

// Resolves, seeds and makes the result the data root that DataPaths hands out paths under; the
// working directory stays as it was. Returns the root, or an empty string (with the reason in
// *error) when it cannot be used.
QString enter(const QString &executableDir, const QString &explicitDir, QString *error);

// The root this process entered from an explicit directory (--data-dir), as an absolute path; empty
// when it entered the default one. What this process starts later (the autostart entry) names it.
QString explicitRoot();

} // namespace DataRoot
