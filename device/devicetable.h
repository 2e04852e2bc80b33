// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicedescriptor.h"

#include <QList>

class HidIo;
class QSettings;

// Reading the device table and finding its interfaces among the attached HID devices.
namespace DeviceTable {

inline constexpr char kTypeMouse = 1;

// The payload sizes of the mice's data reports: 32 bytes, or 64 on the models with larger reports.
inline constexpr bool isReportLength(int length)
{
    return length == 32 || length == 64;
}

// Why the entry cannot be used whatever is attached (a value no mouse has, or no description of its
// mouse), naming it; empty when it can.
QString entryProblem(const DeviceDescriptor &entry, int index);

// Sections [0] ... [deviceCount-1] of the table, paths empty. A missing or unreadable file reads as
// a table of no entries.
QList<DeviceDescriptor> load(const QString &apConfigPath);
QList<DeviceDescriptor> load(QSettings &settings);

// Fills both paths of every entry from the enumeration; a later matching interface wins.
void locate(QList<DeviceDescriptor> &devices, HidIo &io);

// Index of the first usable entry with a command path, -1 when none has one.
int selectFirst(const QList<DeviceDescriptor> &devices);

// Index of the first mouse entry (type 1), -1 when the table has none.
int firstMouse(const QList<DeviceDescriptor> &devices);

} // namespace DeviceTable
