// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicecaps.h"

#include "devicedescription.h"
#include "emulation.h"

// When the lookup fails, this returns no caps and *why is left as the lookup set it. An emulation
// replaces only the family. Encoding and report length come from the table entry, and everything
// else comes from the description.
std::optional<DeviceCaps> DeviceCaps::describe(const DeviceDescriptor &entry, const Emulation *emulation, QString *why)
{
    const std::optional<DeviceDescription> description = DeviceDescription::lookup(entry.vid, entry.pid, why);
    if (!description)
        return std::nullopt;
    DeviceCaps caps;
    caps.icType = emulation ? emulation->family : description->family;
    caps.isEncoded = entry.isEncode;
    caps.reportLength = entry.reportLength;
    caps.isGun = description->recoil;
    caps.isColorful = description->colorful;
    caps.is55328 = description->lighting55328;
    caps.sensorType = description->sensor;
    caps.keyCount = description->keys;
    caps.minDpi = description->dpiMin;
    caps.maxDpi = description->dpiMax;
    caps.dpiStep = description->dpiStep;
    return caps;
}

// Compares all eleven members one by one. A member added to DeviceCaps must be added here too, or
// two caps that differ in it would compare equal.
bool DeviceCaps::operator==(const DeviceCaps &other) const
{
    return icType == other.icType && isEncoded == other.isEncoded && reportLength == other.reportLength
        && isGun == other.isGun && isColorful == other.isColorful && is55328 == other.is55328
        && sensorType == other.sensorType && keyCount == other.keyCount && minDpi == other.minDpi
        && maxDpi == other.maxDpi && dpiStep == other.dpiStep;
}
