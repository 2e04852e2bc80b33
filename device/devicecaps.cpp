// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicecaps.h"

#include "emulation.h"
#include "inifile.h"
#include "settingskeys.h"

#include <QLoggingCategory>
#include <QSettings>

Q_LOGGING_CATEGORY(lcCaps, "ospra.caps")

DeviceCaps DeviceCaps::read(const QString &apConfigPath, const DeviceDescriptor &entry, const Emulation *emulation)
{
    const IniFile::Reader file(apConfigPath);
    const QSettings &settings = file.settings();
    DeviceCaps caps;
    caps.icType = settings.value(SettingsKeys::icType).toString();
    if (!settings.contains(SettingsKeys::icType) && !emulation)
        qCWarning(lcCaps) << "no mouse/icType in" << apConfigPath << "- the mouse is taken for the 553 family";
    if (emulation)
        caps.icType = emulation->family;
    caps.isEncoded = entry.isEncode;
    caps.reportLength = entry.reportLength;
    caps.isGun = settings.value(SettingsKeys::isGun).toBool();
    caps.isColorful = settings.value(SettingsKeys::isColorful).toBool();
    caps.is55328 = settings.value(SettingsKeys::is55328).toBool();
    caps.sensorType = settings.value(SettingsKeys::sensorType).toString();
    const qlonglong keyCount = settings.value(SettingsKeys::keyCount).toLongLong();
    if (keyCount < 0 || keyCount > kMaxKeys)
        qCWarning(lcCaps).noquote() << QStringLiteral("%1 is damaged: %2 %3 is not 0 to %4; it is not used")
                                           .arg(apConfigPath, SettingsKeys::keyCount)
                                           .arg(keyCount)
                                           .arg(kMaxKeys);
    else
        caps.keyCount = int(keyCount);
    return caps;
}

bool DeviceCaps::operator==(const DeviceCaps &other) const
{
    return icType == other.icType && isEncoded == other.isEncoded && reportLength == other.reportLength
        && isGun == other.isGun && isColorful == other.isColorful && is55328 == other.is55328
        && sensorType == other.sensorType && keyCount == other.keyCount;
}
