// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <map>

// The fixed tables that turn a key event into the HID keyboard usage the mouse firmware stores,
// and a button message into the mouse code of a macro event.
namespace KeyMaps {

// Key: scan code × 256 + 1 for an extended (0xE0-prefixed) key; value: virtual-key code.
// 0x0E is the program's own code for the keypad Enter key.
std::map<quint16, quint8> scanCodeMap();

// Virtual-key code → HID keyboard usage. The backslash key (0xDC) gives 0x31 (US backslash) or,
// with `nonUsBackslash`, 0x32 (the key next to Enter on ISO keyboards).
std::map<quint8, quint8> usageMap(bool nonUsBackslash);

struct MouseButton
{
    quint8 code = 0;  // 0xF0 left, 0xF1 right, 0xF2 middle; 0: the message is not reported
    bool isDown = false;
};

MouseButton mouseButton(uint message);

} // namespace KeyMaps
