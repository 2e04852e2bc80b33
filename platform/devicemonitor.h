// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

struct udev;
struct udev_monitor;
class QSocketNotifier;

// Tells the GUI thread that a HID device came or went: a hidraw node was added or removed.
class DeviceMonitor : public QObject
{
    Q_OBJECT

public:
    explicit DeviceMonitor(QObject *parent = nullptr);
    ~DeviceMonitor() override;

    // False when udev could not be reached; the program then notices devices only at start.
    bool isActive() const { return m_notifier != nullptr; }

signals:
    void deviceChanged();

private:
    void readEvents();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
