#pragma once

#include "devicecaps.h"
#include "devicedescriptor.h"

#include <QList>

class HidIo;
class Hid_Thread;
struct Emulation;

// Steps 1-4 of the device check and its selection: read the table, find each entry's interfaces,
// pick the first entry with a command interface.
struct DeviceScan
{
    QList<DeviceDescriptor> devices;
    int selected = -1;
    // The selected entry's command interface exists but may not be opened by this user.
    bool permissionDenied = false;
    // What the selected mouse is and can do; the defaults when none is selected.
    DeviceCaps caps;
};

DeviceScan scanDevices(const QString &apConfigPath, HidIo &io, const Emulation *emulation = nullptr);

// Hands the scan to the link: its device list, and for a selection the current index, the
// secrecy code and the caps.
void applyScan(Hid_Thread &hid, const DeviceScan &scan);
