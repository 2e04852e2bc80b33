// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program's settings lie. The data root is an absolute directory the program chooses once
// (DataRoot::enter); the process's working directory stays the caller's, so that the files named on
// a command line are where the person who typed them is.
// The factory data (device table, language files, pictures, factory profiles) is read from the
// installed modules/ folder; the data root's modules/ holds only what the person made or changed,
// and a file it lacks is read from the factory folder.
namespace DataPaths {

// The data root in use; until one is chosen, the working directory (as an absolute path).
QString root();
// Makes dir, made absolute against the working directory, the data root.
void setRoot(const QString &dir);

// The factory modules/ folder in use; until one is chosen, the data root's own modules/.
QString factory();
// Makes modulesDir the factory folder; empty goes back to the data root's own modules/.
void setFactory(const QString &modulesDir);
// The factory folder behind the files of root: the one in use for the data root in use, and root's
// own modules/ for any other root (a test's, an import's), which stands alone.
QString factoryFor(const QString &root);

// The absolute path of relative under the data root: where that file is written.
QString path(const QString &relative);
// The file a read of relative (modules/...) under root takes: root's own when it has one (a file or
// a link), else the factory's.
QString readable(const QString &root, const QString &relative);
inline QString readable(const QString &relative) { return readable(root(), relative); }
// The factory file of relative (modules/...) behind root.
QString factoryFile(const QString &root, const QString &relative);

// The application settings file, under a data root: the device table and the global keys; and its
// factory copy, which a reset puts back.
inline const QString kApConfig = QStringLiteral("modules/setting/apConfig.bin");
inline const QString kApConfigFactory = QStringLiteral("modules/setting/apConfigD.bin");

inline QString apConfig() { return path(kApConfig); }
inline QString apConfigFactory() { return readable(kApConfigFactory); }
// The application settings file whose device table is used: the data root's when it holds one (a
// portable or test root that brings its own), else the factory's.
QString deviceTable();

} // namespace DataPaths
