// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicedescriptor.h"

#include <QList>

class HidIo;
class QSettings;

// Reading the device table and finding its interfaces among the attached HID devices.
namespace DeviceTable {

inline constexpr char kTypeMouse = 1;

// Sections [0] ... [deviceCount-1] of the table, paths empty. A missing or unreadable file reads as
// a table of no entries.
QList<DeviceDescriptor> load(const QString &apConfigPath);
QList<DeviceDescriptor> load(QSettings &settings);

// Fills both paths of every entry from the enumeration; a later matching interface wins.
void locate(QList<DeviceDescriptor> &devices, HidIo &io);

// Index of the first entry with a command path, -1 when none has one.
int selectFirst(const QList<DeviceDescriptor> &devices);

// Index of the first mouse entry (type 1), -1 when the table has none.
int firstMouse(const QList<DeviceDescriptor> &devices);

} // namespace DeviceTable
