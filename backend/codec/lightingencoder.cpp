// SPDX-License-Identifier: GPL-3.0-or-later
#include "lightingencoder.h"

#include <array>

namespace LightingEncoder {

namespace {

using StepTable = std::array<uchar, 5>;

uchar step(const StepTable &table, int index)
{
    // Steps outside 0 ... 4 give 0 rather than reading past the five-entry table.
    return index >= 0 && index < int(table.size()) ? table[size_t(index)] : 0;
}

constexpr StepTable kS5{10, 7, 5, 3, 1};
constexpr StepTable kS8{20, 17, 15, 13, 11};
constexpr StepTable kS9{15, 13, 10, 7, 5};
constexpr StepTable kS10{30, 27, 24, 22, 20};
constexpr StepTable kSingleLevel{1, 3, 5, 7, 10};
constexpr StepTable kSingleNeon{30, 24, 18, 12, 6};

uchar brightness(int brightnessStep)
{
    static constexpr std::array<uchar, 4> levels{64, 128, 192, 255};
    // Brightness steps count from 1: step 1 gives 64, step 4 gives 255, and 0 or anything above 4
    // gives 0.
    return brightnessStep >= 1 && brightnessStep <= 4 ? levels[size_t(brightnessStep - 1)] : 0;
}

} // namespace

// The effect index picks the mode byte, and effects without a level or speed send 0 there. For
// example, effect 8 with speed step 1 and brightness step 3 gives {8, 192, 17}.
Values rgb(int effect, int speedStep, int brightnessStep)
{
    const uchar b = brightness(brightnessStep);
    const uchar s5 = step(kS5, speedStep);
    switch (effect) {
    case 0: return {1, b, 0};
    case 1: return {3, 0, s5};
    case 2: return {4, 0, s5};
    case 4: return {2, b, 0};
    case 5: return {5, b, s5};
    case 6: return {6, 0, 0};
    case 7: return {7, b, 0};
    case 8: return {8, b, step(kS8, speedStep)};
    case 9: return {9, b, step(kS9, speedStep)};
    case 10: return {10, b, step(kS10, speedStep)};
    default: return {0, 0, 0};  // effect 3 is "off"
    }
}

Values singleColour(int effect, int speedStep, int brightnessStep)
{
    switch (effect) {
    // Here the brightness step indexes from 0, so step 0 gives level 1 and step 4 gives 10.
    case 0: return {1, step(kSingleLevel, brightnessStep), 1};
    // The raw speed step plus one, so step 0 sends 1.
    case 1: return {2, uchar(speedStep + 1), 1};
    case 2: return {3, step(kSingleNeon, speedStep), 1};
    case 4: return {2, uchar(speedStep + 1), 3};
    default: return {0, 0, 0};
    }
}

} // namespace LightingEncoder
