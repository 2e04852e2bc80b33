#pragma once

#include "pointersettings.h"

#include <QString>
#include <memory>

// GNOME and its relatives keep the pointer settings in GSettings: speed and double-click time, but
// no wheel line count.
class GnomePointerSettings : public PointerSettings
{
public:
    // True when the GNOME mouse schema is installed.
    static bool available();

protected:
    bool setCursorSpeed(int speed) override;
    bool setDoubleClickTime(uint ms) override;
    bool setWheelScrollLines(uint lines) override;
};

// KDE Plasma keeps the double-click interval and the wheel line count in kdeglobals, written with
// its own kwriteconfig tool; the pointer speed belongs to each input device and is not set here.
class KdePointerSettings : public PointerSettings
{
public:
    // The kwriteconfig tool of the installed Plasma, or empty when there is none.
    static QString tool();

protected:
    bool setCursorSpeed(int speed) override;
    bool setDoubleClickTime(uint ms) override;
    bool setWheelScrollLines(uint lines) override;

private:
    bool writeGlobal(const QString &key, uint value);
};

// A desktop without pointer settings of its own: every call takes the failure path.
class NoPointerSettings : public PointerSettings
{
protected:
    bool setCursorSpeed(int) override { return false; }
    bool setDoubleClickTime(uint) override { return false; }
    bool setWheelScrollLines(uint) override { return false; }
};

// The implementation for the running desktop, chosen by XDG_CURRENT_DESKTOP.
std::unique_ptr<PointerSettings> createDesktopPointerSettings();
