// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantList>
#include <array>

// The one-byte DPI codes of the sensors the mice carry.
namespace DpiEncoder {

constexpr int kStages = 8;
constexpr uchar kDisabledStage = 0x80;

struct Codes
{
    std::array<uchar, kStages> codes{};
    // Sensor "3389" only: bit i set when stage i + 1 needs the code's ninth bit.
    uchar highBits = 0;
};

// The code of value v on sensorType; sets the stage's bit in *highBits where the sensor needs it.
uchar code(const QString &sensorType, int value, int stage, uchar *highBits);

// Codes of the first eight values; missing values count as 0, later ones are ignored.
Codes encode(const QString &sensorType, const QVariantList &values);

// The 553 family's form: every stage beyond the enabled count is marked disabled.
std::array<uchar, kStages> disableBeyond(std::array<uchar, kStages> codes, int enabledStages);

// The 560 family's form: bit i set for each enabled stage i + 1.
uchar stageMask(int enabledStages);

} // namespace DpiEncoder
