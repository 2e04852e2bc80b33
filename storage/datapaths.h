// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program's settings lie under the data root; every path is relative to the data root,
// which is the working directory once the program has entered it.
namespace DataPaths {

// The application settings file: the device table, the mouse's flags and the global keys.
inline QString apConfig() { return QStringLiteral("./modules/setting/apConfig.bin"); }
// Its factory copy, which a reset puts back.
inline QString apConfigFactory() { return QStringLiteral("./modules/setting/apConfigD.bin"); }

} // namespace DataPaths
