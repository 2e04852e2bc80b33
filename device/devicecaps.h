// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicedescriptor.h"

#include <QObject>
#include <QString>

#include <optional>

struct Emulation;

// The two command families the mouse controllers speak. The chip type "560" selects the second;
// every other text, including an empty one, the first.
enum class DeviceFamily { F553, F560 };

// What the selected mouse is and can do. Each device check makes one from the shipped description of
// the selected table entry (DeviceDescription) and the entry's report length and encoding, after an
// emulation has stood in for the family; the link holds it, and the view, the operations, ospractl
// and the pages all read that one value. No settings file takes part.
struct DeviceCaps
{
    Q_GADGET
    Q_PROPERTY(QString icType MEMBER icType CONSTANT)
    Q_PROPERTY(bool isEncoded MEMBER isEncoded CONSTANT)
    Q_PROPERTY(int reportLength MEMBER reportLength CONSTANT)
    Q_PROPERTY(bool isGun MEMBER isGun CONSTANT)
    Q_PROPERTY(bool isColorful MEMBER isColorful CONSTANT)
    Q_PROPERTY(bool is55328 MEMBER is55328 CONSTANT)
    Q_PROPERTY(QString sensorType MEMBER sensorType CONSTANT)
    Q_PROPERTY(int keyCount MEMBER keyCount CONSTANT)
    Q_PROPERTY(int minDpi MEMBER minDpi CONSTANT)
    Q_PROPERTY(int maxDpi MEMBER maxDpi CONSTANT)
    Q_PROPERTY(int dpiStep MEMBER dpiStep CONSTANT)

public:
    // The key matrix has a place for 16 buttons; the pages show no more.
    static constexpr int kMaxKeys = 16;

    QString icType;          // "560", or the 553 family's any other text
    bool isEncoded = false;  // command and reply blocks are scrambled
    int reportLength = 32;   // payload bytes per report of a data phase
    bool isGun = false;      // the recoil functions
    bool isColorful = false; // RGB lighting with a full colour table
    bool is55328 = false;    // the 553 variant with other lighting commands
    QString sensorType;      // sensor model code of the DPI encoding
    int keyCount = 0;        // buttons the pages show, 1 ... kMaxKeys; 0 while no mouse is described
    int minDpi = 0;          // the DPI a stage may take: minDpi ... maxDpi in steps of dpiStep
    int maxDpi = 0;
    int dpiStep = 0;

    DeviceFamily family() const
    {
        return icType == QLatin1String("560") ? DeviceFamily::F560 : DeviceFamily::F553;
    }

    // The caps of entry from its description; an emulation's family stands in for the described one.
    // None, with *why, when the entry has no valid description.
    static std::optional<DeviceCaps> describe(const DeviceDescriptor &entry, const Emulation *emulation, QString *why);

    bool operator==(const DeviceCaps &other) const;
    bool operator!=(const DeviceCaps &other) const { return !(*this == other); }
};
