#include "devicecheck.h"

#include "devicetable.h"
#include "emulation.h"
#include "hid_thread.h"
#include "hidio.h"

DeviceScan scanDevices(const QString &apConfigPath, HidIo &io, const Emulation *emulation)
{
    DeviceScan scan;
    scan.devices = DeviceTable::load(apConfigPath);
    if (emulation)
        emulation->applyTo(scan.devices);
    DeviceTable::locate(scan.devices, io);
    scan.selected = DeviceTable::selectFirst(scan.devices);
    if (scan.selected >= 0) {
        // The check itself opens nothing; a trial open here tells a missing udev rule apart from a
        // mouse that simply is not there.
        const bool opened = io.open(scan.devices.at(scan.selected).commandPath) != nullptr;
        scan.permissionDenied = !opened && io.lastOpenDenied();
        scan.caps = DeviceCaps::read(apConfigPath, scan.devices.at(scan.selected), emulation);
    }
    return scan;
}

void applyScan(Hid_Thread &hid, const DeviceScan &scan)
{
    hid.setDevices(scan.devices);
    if (scan.selected < 0)
        return;
    hid.setCurrentDeviceIndex(scan.selected);
    hid.loadSecrecyCode(scan.devices.at(scan.selected).sCode);
    hid.setDeviceCaps(scan.caps);
}
