// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The desktop's pointer speed, double-click time and wheel scrolling, as the system settings page
// sets them. The page's steps become desktop-neutral values here, once for every desktop; an
// implementation only writes them. A setting the desktop does not have, or a write it refuses, takes
// the failure path: one debug message, nothing retried, nothing shown. A desktop whose settings are
// not known is never written to, and says so (unsupported()).
class PointerSettings
{
public:
    static constexpr uint kOneScreen = 1000;  // wheel lines meaning "a screen per notch"

    virtual ~PointerSettings() = default;

    // Page step 0 ... 10 to speed 1 (slowest) ... 20; steps beyond 10 give 20.
    static int cursorSpeedOf(uint step);
    // Page step 0 ... 10 to 900 ... 200 ms; steps beyond 10 give 200 ms instead of wrapping.
    static uint doubleClickMsOf(uint step);

    // Why nothing is written on this desktop, for the person; empty where its settings are known.
    virtual QString unsupported() const { return {}; }

    // False (and logged) when the desktop did not take the setting.
    bool mouseSetCursorSpeed(uint step);
    bool mouseSetDoubleClickSpeed(uint step);
    bool mouseSetVerticalScrollLines(uint lines);

protected:
    virtual bool setCursorSpeed(int speed) = 0;          // 1 ... 20, 10 the desktop's default
    virtual bool setDoubleClickTime(uint ms) = 0;
    virtual bool setWheelScrollLines(uint lines) = 0;    // kOneScreen: a screen per notch
};
