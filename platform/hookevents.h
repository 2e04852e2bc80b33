// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The vocabulary in which every input source reports to the hook procedure: the message numbers,
// scan codes and flags of the desktop's low-level keyboard and mouse hooks. The key tables are
// written in these terms, so each source translates its own events into them and the tables stay
// the single description of which key gives which usage.
namespace HookMessage {
constexpr uint KeyDown = 0x0100;
constexpr uint KeyUp = 0x0101;
constexpr uint SysKeyDown = 0x0104;
constexpr uint SysKeyUp = 0x0105;

constexpr uint LeftButtonDown = 0x0201;
constexpr uint LeftButtonUp = 0x0202;
constexpr uint LeftButtonDoubleClick = 0x0203;
constexpr uint RightButtonDown = 0x0204;
constexpr uint RightButtonUp = 0x0205;
constexpr uint RightButtonDoubleClick = 0x0206;
constexpr uint MiddleButtonDown = 0x0207;
constexpr uint MiddleButtonUp = 0x0208;
} // namespace HookMessage

namespace HookFlag {
constexpr uint Extended = 0x01;  // the key sends an 0xE0-prefixed scan code
constexpr uint AltDown = 0x20;   // an Alt key is held
} // namespace HookFlag

struct KeyboardHookEvent
{
    uint message = 0;    // HookMessage::KeyDown ... SysKeyUp
    uint scanCode = 0;   // set-1 scan code without its 0xE0 prefix
    uint flags = 0;      // HookFlag bits
};

struct MouseHookEvent
{
    uint message = 0;    // HookMessage::LeftButtonDown ... MiddleButtonUp
    int x = 0;           // pointer position in screen coordinates
    int y = 0;
};
