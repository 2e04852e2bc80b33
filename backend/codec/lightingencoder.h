// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The lighting page's choices (mode index, speed step, brightness step) as the device's values.
namespace LightingEncoder {

struct Values
{
    uchar mode = 0;
    uchar level = 0;
    // RGB mice: the effect speed. Single-colour mice: the value only the 553 variant with the
    // different lighting commands takes.
    uchar third = 0;

    bool operator==(const Values &o) const { return mode == o.mode && level == o.level && third == o.third; }
};

Values rgb(int effect, int speedStep, int brightnessStep);
Values singleColour(int effect, int speedStep, int brightnessStep);

} // namespace LightingEncoder
