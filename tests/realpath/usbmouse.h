// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicedescriptor.h"
#include "mouseinterfaces.h"

#include <QByteArray>
#include <QList>

class Bus;
class HidrawNode;

// One mouse on a USB port of the bus, laid out in sysfs as the kernel does it: the USB device, one
// interface per HID interface, the HID device under it (HID_ID, HID_NAME, report_descriptor) and its
// hidraw child with the device node. Plugging announces them with add uevents, parents first;
// unplugging takes the nodes away first, then announces the removal, children first. The firmware,
// like a mouse's flash, keeps what it was told across unplugs.
class UsbMouse
{
public:
    UsbMouse(Bus &bus, const DeviceDescriptor &entry, const QString &family, int port);
    ~UsbMouse();
    UsbMouse(const UsbMouse &) = delete;
    UsbMouse &operator=(const UsbMouse &) = delete;

    bool isPlugged() const { return !m_usbDevice.isEmpty(); }
    // False, with the reason on standard error, when a node cannot be made.
    bool plug();
    void unplug();

    // The nodes while plugged, nullptr otherwise.
    HidrawNode *commandNode() const;
    HidrawNode *eventNode() const;
    CommandInterface &command() { return m_command; }
    EventInterface &events() { return m_events; }

private:
    struct PluggedInterface
    {
        QByteArray usbInterface;
        QByteArray hidDevice;
        QByteArray hidraw;
        HidrawNode *node = nullptr;
    };
    bool plugInterface(int number, HidInterface &interface);

    Bus &m_bus;
    DeviceDescriptor m_entry;
    int m_port;
    CommandInterface m_command;
    EventInterface m_events;
    QByteArray m_usbDevice;
    QList<PluggedInterface> m_interfaces;  // command, event
};
