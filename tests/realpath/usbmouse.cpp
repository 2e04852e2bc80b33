// SPDX-License-Identifier: GPL-3.0-or-later
#include "usbmouse.h"

#include "bus.h"
#include "hidrawnode.h"

namespace {

// Both texts go into the USB device's manufacturer and product attributes and, joined by a space,
// into HID_NAME of each HID device.
const QByteArray kManufacturer = QByteArrayLiteral("BRENTAL");
const QByteArray kProduct = QByteArrayLiteral("OSPRA MOUSE Q880");
// The major number of every hidraw node made here, written into the hidraw entry's dev attribute
// and its MAJOR property.
constexpr int kHidrawMajor = 243;

// Lowercase hex, padded on the left with zeros to at least digits; a longer value is kept whole,
// not cut, so hex(0x1a, 4) gives "001a" and hex(0x12345, 4) gives "12345".
QByteArray hex(uint value, int digits)
{
    return QByteArray::number(value, 16).rightJustified(digits, '0');
}

// The PRODUCT property of USB devices and interfaces: vendor/product/release in bare hex.
QByteArray usbProduct(const DeviceDescriptor &entry)
{
    // With one digit asked for there is no padding, so vid 0x1a and pid 0x2 give "1a/2/100".
    return hex(entry.vid, 1) + '/' + hex(entry.pid, 1) + "/100";
}

} // namespace

// Only builds the interfaces; nothing appears on the bus until plug().
UsbMouse::UsbMouse(Bus &bus, const DeviceDescriptor &entry, const QString &family, int port)
    : m_bus(bus)
    , m_entry(entry)
    , m_port(port)
    , m_command(entry, family)
    , m_events(entry)
{
}

UsbMouse::~UsbMouse()
{
    // Takes every entry this mouse put on the bus away with it; unplug() returns at once when the
    // mouse is not plugged.
    unplug();
}

HidrawNode *UsbMouse::commandNode() const
{
    // value() gives a default PluggedInterface when the list is shorter, whose node is nullptr, so
    // this is nullptr while unplugged and while interface 0 has no bound node.
    return m_interfaces.value(0).node;
}

HidrawNode *UsbMouse::eventNode() const
{
    return m_interfaces.value(1).node;
}

bool UsbMouse::plug()
{
    // Plugging a plugged mouse changes nothing and reports success.
    if (isPlugged())
        return true;
    const QByteArray port = QByteArray::number(m_port);
    // A fresh address on each plug, so DEVNUM differs after a replug.
    const QByteArray address = QByteArray::number(m_bus.nextUsbAddress());
    // The device sits under port m_port; DEVNUM is the address padded to three digits, so address
    // 5 gives "005".
    m_usbDevice = m_bus.addDevice("usb", "pci0000:00/0000:00:14.0/usb1/1-" + port, {},
                                  {"idVendor", hex(m_entry.vid, 4), "idProduct", hex(m_entry.pid, 4), "bcdDevice", "0100",
                                   "manufacturer", kManufacturer, "product", kProduct, "busnum", "1", "devnum", address,
                                   "speed", "12"},
                                  {"DEVTYPE", "usb_device", "PRODUCT", usbProduct(m_entry), "TYPE", "0/0/0", "BUSNUM", "001", "DEVNUM",
                                   address.rightJustified(3, '0')});
    // Announced before any interface, so listeners see parents first.
    m_bus.uevent(m_usbDevice, "add");
    // && stops at the first failure, so the event interface is not made when the command interface
    // fails.
    const bool made = plugInterface(0, m_command) && plugInterface(1, m_events);
    // Set before the check below; on failure unplug() sets both back to nullptr.
    m_command.setNode(commandNode());
    m_events.setNode(eventNode());
    // Removes whatever was made, the USB device included, so a failed plug leaves isPlugged()
    // false.
    if (!made)
        unplug();
    return made;
}

// Builds one interface's chain: USB interface, HID device under it, hidraw under that, then binds
// the node. Returns false only when the bind fails; the entries made up to then stay in
// m_interfaces for unplug() to remove.
bool UsbMouse::plugInterface(int number, HidInterface &interface)
{
    const QByteArray port = QByteArray::number(m_port);
    PluggedInterface plugged;
    // Port 2, interface 1 gives "1-2:1.1" with bInterfaceNumber "01".
    plugged.usbInterface = m_bus.addDevice("usb", "1-" + port + ":1." + QByteArray::number(number), m_usbDevice,
                                           {"bInterfaceNumber", hex(uint(number), 2), "bInterfaceClass", "03",
                                            "bInterfaceSubClass", "00", "bInterfaceProtocol", "00"},
                                           {"DEVTYPE", "usb_interface", "INTERFACE", "3/0/0", "PRODUCT", usbProduct(m_entry)});
    // ids is "VVVV:PPPP" in uppercase, and the HID device name adds the bus's next HID id in four
    // uppercase digits, e.g. "0003:VVVV:PPPP.000A" for id 10.
    const QByteArray ids = hex(m_entry.vid, 4).toUpper() + ':' + hex(m_entry.pid, 4).toUpper();
    const QByteArray hidName = "0003:" + ids + '.' + hex(uint(m_bus.nextHidId()), 4).toUpper();
    const QByteArray longIds = "v0000" + hex(m_entry.vid, 4).toUpper() + "p0000" + hex(m_entry.pid, 4).toUpper();
    // HID_ID takes the vendor (left of the colon) and the product (after it), each widened to
    // eight digits by a leading "0000".
    plugged.hidDevice = m_bus.addDevice("hid", hidName, plugged.usbInterface, {},
                                        {"DRIVER", "hid-generic", "HID_ID", "0003:0000" + ids.left(4) + ":0000" + ids.mid(5),
                                         "HID_NAME", kManufacturer + ' ' + kProduct, "HID_PHYS",
                                         "usb-0000:00:14.0-" + port + "/input" + QByteArray::number(number), "HID_UNIQ", "",
                                         "MODALIAS", "hid:b0003g0001" + longIds});
    m_bus.setBinaryAttribute(plugged.hidDevice, "report_descriptor", interface.reportDescriptor());
    m_bus.uevent(plugged.usbInterface, "add");
    m_bus.uevent(plugged.hidDevice, "add");
    // Appended before the hidraw entry exists, so a failed bind below still leaves the USB
    // interface and HID device where unplug() finds them.
    m_interfaces.append(plugged);

    HidrawNode &node = m_bus.freeNode();
    // The node's minor names the entry hidraw<minor> and gives its dev attribute "243:<minor>".
    const QByteArray minor = QByteArray::number(node.minor());
    const QByteArray hidraw = m_bus.addDevice("hidraw", "hidraw/hidraw" + minor, plugged.hidDevice,
                                              {"dev", QByteArray::number(kHidrawMajor) + ':' + minor},
                                              {"DEVNAME", node.devnode(), "MAJOR", QByteArray::number(kHidrawMajor),
                                               "MINOR", minor});
    // hidapi finds the HID device, and with it the IDs and the report descriptor, through this link.
    m_bus.setLink(hidraw, "device", "../../../" + hidName);
    // Recorded before the bind, so a failed bind still leaves this entry for unplug() to remove.
    m_interfaces.last().hidraw = hidraw;
    // The node appears last, as the kernel's does once its device is complete: a program that opens
    // a node name it remembers from before (the names come back after a replug) must not find it
    // while its sysfs entries are still being written.
    if (!node.bind(&interface, m_entry.vid, m_entry.pid))
        return false;
    // Stored only after a successful bind, so unplug() unbinds only bound nodes.
    m_interfaces.last().node = &node;
    // The hidraw add uevent comes last, after the node is bound.
    m_bus.uevent(hidraw, "add");
    return true;
}

void UsbMouse::unplug()
{
    // Lets the destructor and a failed plug() call this whatever state the mouse is in.
    if (!isPlugged())
        return;
    // The interfaces let go of their nodes before the nodes are unbound.
    m_command.setNode(nullptr);
    m_events.setNode(nullptr);
    // Every node goes before any remove uevent is sent.
    for (const PluggedInterface &plugged : std::as_const(m_interfaces)) {
        if (plugged.node)
            plugged.node->unbind();
    }
    // Walks the interfaces backwards and, in each, hidraw before HID device before USB interface,
    // so removals go children first; names left empty are skipped.
    for (auto it = m_interfaces.crbegin(); it != m_interfaces.crend(); ++it) {
        for (const QByteArray &device : {it->hidraw, it->hidDevice, it->usbInterface}) {
            if (device.isEmpty())
                continue;
            m_bus.uevent(device, "remove");
            m_bus.removeDevice(device);
        }
    }
    m_interfaces.clear();
    // The USB device goes last, and clearing its name makes isPlugged() false.
    m_bus.uevent(m_usbDevice, "remove");
    m_bus.removeDevice(m_usbDevice);
    m_usbDevice.clear();
}
