#pragma once

#include <QString>

// The two command families the mouse controllers speak. The stored chip type "560" selects the
// second; every other text, including an empty one, the first.
enum class DeviceFamily { F553, F560 };

inline DeviceFamily familyOf(const QString &icType)
{
    return icType == QLatin1String("560") ? DeviceFamily::F560 : DeviceFamily::F553;
}
