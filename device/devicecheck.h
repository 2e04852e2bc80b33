// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicecaps.h"
#include "devicedescriptor.h"

#include <QList>

class HidIo;
class Hid_Thread;
struct Emulation;

// What a trial open found for one entry of the table.
struct EntryCheck
{
    enum class State {
        NotFound,  // none of its interfaces is attached
        Usable,    // both interfaces it has open
        Denied,    // an interface exists but this user may not open it
        Failed,    // an interface exists but does not open for another reason
        Invalid,   // found, but its table entry holds a value no mouse has; never selected
    };
    State state = State::NotFound;
    // For Denied, Failed and Invalid: which interface or value and why, for people.
    QString detail;
};

// Steps 1-4 of the device check and its selection: read the table, find each entry's interfaces,
// pick the first entry whose interfaces open, else the first valid one found (which then says why not).
struct DeviceScan
{
    QList<DeviceDescriptor> devices;
    // One per entry of devices.
    QList<EntryCheck> checks;
    int selected = -1;
    // The selected entry's command or event interface exists but may not be opened by this user.
    bool permissionDenied = false;
    // What the selected mouse is and can do; the defaults when none is selected.
    DeviceCaps caps;
};

DeviceScan scanDevices(const QString &apConfigPath, HidIo &io, const Emulation *emulation = nullptr);

// Hands the scan to the link: its device list, and for a selection the current index, the
// secrecy code and the caps.
void applyScan(Hid_Thread &hid, const DeviceScan &scan);
