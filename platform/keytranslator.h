// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hookevents.h"

#include <optional>

// Translates evdev key codes into the scan codes and flags of the hook vocabulary, keeping track of
// the Alt keys because Print Screen changes its scan code while Alt is held.
class KeyTranslator
{
public:
    // X servers and Wayland compositors number keys as evdev code + 8.
    static constexpr uint XkbKeycodeOffset = 8;

    // Empty for keys that have no scan code the key tables know.
    std::optional<KeyboardHookEvent> translate(uint evdevCode, bool pressed);

    // The mouse message of an X button (1 left, 2 middle, 3 right); 0 for wheel and side buttons.
    static uint buttonMessage(uint button, bool pressed);

private:
    bool m_leftAlt = false;
    bool m_rightAlt = false;
};
