// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <memory>
#include <vector>
#include <umockdev.h>

class HidrawNode;

// The simulated machine the mice are plugged into: umockdev's testbed (its sysfs, device nodes and
// uevents) and the kernel's numbering of hidraw minors, HID devices and USB addresses.
class Bus
{
public:
    Bus();
    ~Bus();
    Bus(const Bus &) = delete;
    Bus &operator=(const Bus &) = delete;

    // The directory programs find through UMOCKDEV_DIR.
    QByteArray rootDir() const;
    // The lowest hidraw minor no interface holds, as the kernel hands them out.
    HidrawNode &freeNode();
    // The kernel counts HID devices and USB addresses up and never reuses a number.
    int nextHidId() { return ++m_hidIds; }
    int nextUsbAddress() { return ++m_usbAddresses; }

    // A device under parent (a sysfs path, empty for a top-level one) with alternating names and
    // values of sysfs attributes and udev properties; its sysfs path.
    QByteArray addDevice(const char *subsystem, const QByteArray &name, const QByteArray &parent,
                         const QByteArrayList &attributes, const QByteArrayList &properties);
    void setBinaryAttribute(const QByteArray &device, const char *name, const QByteArray &value);
    void setLink(const QByteArray &device, const char *name, const QByteArray &target);
    void removeDevice(const QByteArray &device);
    void uevent(const QByteArray &device, const char *action);

private:
    UMockdevTestbed *m_testbed;
    std::vector<std::unique_ptr<HidrawNode>> m_nodes;
    int m_hidIds = 0;
    int m_usbAddresses = 1;  // 1 is the root hub
};
