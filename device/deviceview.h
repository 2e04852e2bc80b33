// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the device link needs from the program's view: the three effects of the event listener. Every call arrives on the thread
// of the Hid_Thread object (the GUI thread); the listener queues its effects there, a stage change
// before its notice.
class DeviceView
{
public:
    virtual ~DeviceView() = default;

    virtual void stageChanged(int stage) = 0;          // the view's setCurrentDPI(stage)
    virtual void showNotice(const QString &text) = 0;  // tray notice "Info", information icon, 10000 ms
    virtual void deviceRemoved() = 0;                  // the mouse is gone; the window shows so
};
