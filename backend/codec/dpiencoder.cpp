// SPDX-License-Identifier: GPL-3.0-or-later
#include "dpiencoder.h"

namespace DpiEncoder {

namespace {

// v takes the code of the first step whose bound it does not exceed: 1600 gives 0x07 and 2200
// gives 0x45. Values above 4000 give 0.
uchar code3050(int v)
{
    static const struct {
        int upTo;
        uchar code;
    } steps[] = {{250, 0x01},  {500, 0x02},  {750, 0x03},  {1000, 0x04}, {1250, 0x05}, {1500, 0x06},
                 {1750, 0x07}, {2000, 0x08}, {2500, 0x45}, {3000, 0x46}, {3500, 0x47}, {4000, 0x48}};
    for (const auto &step : steps) {
        if (v <= step.upTo)
            return step.code;
    }
    return 0;
}

} // namespace

uchar code(const QString &sensorType, int v, int stage, uchar *highBits)
{
    // This sensor uses 100-DPI steps, so 1600 gives 15.
    if (sensorType == QLatin1String("3360"))
        return uchar(v / 100 - 1);
    if (sensorType == QLatin1String("3050"))
        return code3050(v);
    // At 12800 and above, v / 50 passes 255; the byte keeps only the low eight bits, and the
    // stage's bit in *highBits carries the ninth.
    if (sensorType == QLatin1String("3389")) {
        if (v > 12799 && highBits)
            *highBits |= uchar(1u << stage);
        return uchar(v / 50);
    }
    // "4090" and any sensor the table does not know: 100-DPI steps up to 5000, 200-DPI steps above.
    return v <= 5000 ? uchar(v / 100 - 1) : uchar((v / 200) | 0x40);
}

Codes encode(const QString &sensorType, const QVariantList &values)
{
    Codes result;
    for (int stage = 0; stage < kStages; ++stage)
        result.codes[stage] = code(sensorType, values.value(stage).toInt(), stage, &result.highBits);
    return result;
}

// Stages from enabledStages on are set to 0x80; a negative count is taken as 0, so every stage is
// disabled.
std::array<uchar, kStages> disableBeyond(std::array<uchar, kStages> codes, int enabledStages)
{
    for (int stage = qMax(enabledStages, 0); stage < kStages; ++stage)
        codes[stage] = kDisabledStage;
    return codes;
}

// For example, 3 stages give 0x07; 8 or more give 0xFF; 0 or fewer give 0.
uchar stageMask(int enabledStages)
{
    if (enabledStages <= 0)
        return 0;
    return enabledStages >= kStages ? 0xFF : uchar((1u << enabledStages) - 1);
}

} // namespace DpiEncoder
