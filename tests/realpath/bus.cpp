// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus.h"

#include "hidrawnode.h"

#include <algorithm>

namespace {

// A NULL-terminated array of the strings, alive as long as the list.
std::vector<gchar *> cStrings(const QByteArrayList &list)
{
    // The array only borrows each QByteArray's data: it is valid while list is alive and
    // unchanged, so the caller must keep list in scope for as long as the array is in use.
    std::vector<gchar *> strings;
    for (const QByteArray &s : list)
        strings.push_back(const_cast<gchar *>(s.constData()));
    // A trailing nullptr closes the array, so umockdev knows where the alternating name and value
    // strings end.
    strings.push_back(nullptr);
    return strings;
}

} // namespace

Bus::Bus()
    : m_testbed(umockdev_testbed_new())
{
}

Bus::~Bus()
{
    // The nodes were made on this testbed and attached their handlers to it, so they are destroyed
    // while it still exists.
    m_nodes.clear();
    g_object_unref(m_testbed);
}

QByteArray Bus::rootDir() const
{
    gchar *root = umockdev_testbed_get_root_dir(m_testbed);
    const QByteArray dir(root);
    g_free(root);
    return dir;
}

HidrawNode &Bus::freeNode()
{
    // Reuses the first node with no interface bound. Since each node's minor is its index, this is
    // the lowest free minor: with hidraw0 bound and hidraw1 unbound the next mouse gets hidraw1,
    // and with two bound nodes a new one is made with minor 2.
    const auto free = std::find_if(m_nodes.begin(), m_nodes.end(), [](const auto &node) { return !node->isBound(); });
    if (free != m_nodes.end())
        return **free;
    m_nodes.push_back(std::make_unique<HidrawNode>(m_testbed, int(m_nodes.size())));
    return *m_nodes.back();
}

QByteArray Bus::addDevice(const char *subsystem, const QByteArray &name, const QByteArray &parent,
                          const QByteArrayList &attributes, const QByteArrayList &properties)
{
    std::vector<gchar *> attributeArray = cStrings(attributes);
    std::vector<gchar *> propertyArray = cStrings(properties);
    // An empty parent becomes nullptr, which makes a top-level device. The returned path is copied
    // into a QByteArray before umockdev's string is freed.
    gchar *path = umockdev_testbed_add_devicev(m_testbed, subsystem, name.constData(),
                                               parent.isEmpty() ? nullptr : parent.constData(), attributeArray.data(),
                                               propertyArray.data());
    const QByteArray device(path);
    g_free(path);
    return device;
}

void Bus::setBinaryAttribute(const QByteArray &device, const char *name, const QByteArray &value)
{
    // Passed with its exact size, so the value may contain zero bytes.
    umockdev_testbed_set_attribute_binary(m_testbed, device.constData(), name,
                                          reinterpret_cast<guint8 *>(const_cast<char *>(value.constData())), value.size());
}

void Bus::setLink(const QByteArray &device, const char *name, const QByteArray &target)
{
    umockdev_testbed_set_attribute_link(m_testbed, device.constData(), name, target.constData());
}

void Bus::removeDevice(const QByteArray &device)
{
    umockdev_testbed_remove_device(m_testbed, device.constData());
}

void Bus::uevent(const QByteArray &device, const char *action)
{
    umockdev_testbed_uevent(m_testbed, device.constData(), action);
}
