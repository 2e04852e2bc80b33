// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pointersettings.h"

#include <QString>
#include <QStringList>
#include <memory>

// GNOME and its relatives keep the pointer settings in GSettings, written with their gsettings tool:
// speed and double-click time, but no wheel line count. Running the tool rather than linking GIO
// keeps GIO out of the tray-resident program; whether the schema has a key is asked at its first write.
class GnomePointerSettings : public PointerSettings
{
public:
    // The gsettings tool, or empty when there is none.
    static QString tool();

protected:
    bool setCursorSpeed(int speed) override;
    bool setDoubleClickTime(uint ms) override;
    bool setWheelScrollLines(uint lines) override;

private:
    bool writeKey(const QString &key, const QString &value);
    bool keyWritable(const QString &program, const QString &key) const;

    QStringList m_writableKeys;  // keys found writable once; the others are asked again at each write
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

// A desktop whose pointer settings are not known: nothing is written, every call takes the failure
// path, and unsupported() names the desktop.
class NoPointerSettings : public PointerSettings
{
public:
    explicit NoPointerSettings(const QString &desktop) : m_desktop(desktop) {}
    QString unsupported() const override;

protected:
    bool setCursorSpeed(int) override { return false; }
    bool setDoubleClickTime(uint) override { return false; }
    bool setWheelScrollLines(uint) override { return false; }

private:
    QString m_desktop;  // XDG_CURRENT_DESKTOP, empty when unset
};

// The implementation for the running desktop, chosen by XDG_CURRENT_DESKTOP: GNOME and the desktops
// built on its settings, or KDE Plasma. Another desktop gets NoPointerSettings, even with the GNOME
// tools installed: keys it does not read would be written and the change reported as made.
std::unique_ptr<PointerSettings> createDesktopPointerSettings();
