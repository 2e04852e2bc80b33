// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicemonitor.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <libudev.h>

Q_LOGGING_CATEGORY(lcMonitor, "ospra.platform")

DeviceMonitor::DeviceMonitor(QObject *parent)
    : QObject(parent)
    , m_udev(udev_new())
{
    if (m_udev)
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        qCWarning(lcMonitor) << "cannot watch hidraw devices through udev; a mouse plugged in later is not noticed";
        return;
    }
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DeviceMonitor::readEvents);
}

DeviceMonitor::~DeviceMonitor()
{
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void DeviceMonitor::readEvents()
{
    bool changed = false;
    while (udev_device *device = udev_monitor_receive_device(m_monitor)) {
        const QByteArray action = udev_device_get_action(device);
        if (action == "add" || action == "remove")
            changed = true;
        qCDebug(lcMonitor) << "hidraw" << action << udev_device_get_devnode(device);
        udev_device_unref(device);
    }
    if (changed)
        emit deviceChanged();
}
