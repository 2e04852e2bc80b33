// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program's modules/... files lie. The data root holds what the person made or changed:
//  - an explicit directory (--data-dir) wins;
//  - else the executable's directory when its modules/setting/apConfig.bin is writable (build tree,
//    portable install);
//  - else the per-user data directory.
// The factory files (device table, languages, pictures, factory profiles) are read from the
// installed modules/ folder (beside the executable in a build tree), and a file the data root lacks
// is read there too.
namespace DataRoot {

QString resolve(const QString &executableDir, const QString &explicitDir = QString());

// The installed factory modules/ folder for an executable in <prefix>/bin, empty when none is found.
QString factoryModules(const QString &executableDir);

// Stores the system locale's language in settings that name none yet; false when it cannot be stored.
// The window does this at every start, enter() only on a first start (no settings of the person's
// yet), so that a reading command never writes.
bool settleLanguage(const QString &root);

// Resolves, migrates a per-user folder that earlier versions filled with factory copies
// (LayoutMigration), and makes the result the data root that DataPaths hands out paths under and
// the factory folder the one it reads the factory files from; the working directory stays as it was. Returns the root, or an empty string (with the reason in
// *error) when it cannot be used.
QString enter(const QString &executableDir, const QString &explicitDir, QString *error);

// The root this process entered from an explicit directory (--data-dir), as an absolute path; empty
// when it entered the default one. What this process starts later (the autostart entry) names it.
QString explicitRoot();

} // namespace DataRoot
