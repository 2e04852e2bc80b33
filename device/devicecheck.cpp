// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicecheck.h"

#include "devicetable.h"
#include "emulation.h"
#include "hid_thread.h"
#include "hidio.h"

#include <utility>

namespace {

// Opens each interface of the entry once and lets it go: the check itself keeps nothing open.
EntryCheck tryEntry(const DeviceDescriptor &entry, int index, HidIo &io)
{
    EntryCheck check;
    if (entry.commandPath.isEmpty())
        return check;
    check.detail = DeviceTable::entryProblem(entry, index);
    if (!check.detail.isEmpty()) {
        check.state = EntryCheck::State::Invalid;
        return check;
    }
    const std::pair<const char *, QByteArray> interfaces[] = {{"command", entry.commandPath},
                                                              {"event", entry.eventPath}};
    for (const auto &[name, path] : interfaces) {
        if (path.isEmpty() || io.open(path))
            continue;
        check.state = io.lastOpenDenied() ? EntryCheck::State::Denied : EntryCheck::State::Failed;
        check.detail = QStringLiteral("%1 interface: %2").arg(QLatin1String(name), io.lastError());
        return check;
    }
    check.state = EntryCheck::State::Usable;
    return check;
}

int firstIn(const QList<EntryCheck> &checks, EntryCheck::State state)
{
    for (int i = 0; i < checks.size(); ++i) {
        if (checks.at(i).state == state)
            return i;
    }
    return -1;
}

} // namespace

DeviceScan scanDevices(const QString &apConfigPath, HidIo &io, const Emulation *emulation)
{
    DeviceScan scan;
    scan.devices = DeviceTable::load(apConfigPath);
    if (emulation)
        emulation->applyTo(scan.devices);
    DeviceTable::locate(scan.devices, io);
    // Trial opens tell a missing udev rule apart from a mouse that is not there, and pass over an
    // entry this user cannot use when a later one can be used.
    for (int i = 0; i < scan.devices.size(); ++i)
        scan.checks.append(tryEntry(scan.devices.at(i), i, io));
    scan.selected = firstIn(scan.checks, EntryCheck::State::Usable);
    if (scan.selected < 0)
        scan.selected = DeviceTable::selectFirst(scan.devices);
    if (scan.selected >= 0) {
        scan.permissionDenied = scan.checks.at(scan.selected).state == EntryCheck::State::Denied;
        QString why;
        // The selection passed entryProblem, which a missing description fails.
        scan.caps = DeviceCaps::describe(scan.devices.at(scan.selected), emulation, &why).value_or(DeviceCaps());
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
