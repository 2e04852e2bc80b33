// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program's settings lie. The data root is an absolute directory the program chooses once
// (DataRoot::enter); the process's working directory stays the caller's, so that the files named on
// a command line are where the person who typed them is.
namespace DataPaths {

// The data root in use; until one is chosen, the working directory (as an absolute path).
QString root();
// Makes dir, made absolute against the working directory, the data root.
void setRoot(const QString &dir);

// The absolute path of relative under the data root.
QString path(const QString &relative);

// The application settings file, under a data root: the device table, the mouse's flags and the
// global keys; and its factory copy, which a reset puts back.
inline const QString kApConfig = QStringLiteral("modules/setting/apConfig.bin");
inline const QString kApConfigFactory = QStringLiteral("modules/setting/apConfigD.bin");

inline QString apConfig() { return path(kApConfig); }
inline QString apConfigFactory() { return path(kApConfigFactory); }

} // namespace DataPaths
