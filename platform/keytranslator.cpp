// SPDX-License-Identifier: GPL-3.0-or-later
#include "keytranslator.h"

#include <linux/input-event-codes.h>

namespace {

struct ScanCode
{
    uint code = 0;
    bool extended = false;
};

// Keys whose scan code differs from their evdev code, or that send an 0xE0 prefix.
std::optional<ScanCode> scanCodeOf(uint evdevCode, bool altDown)
{
    switch (evdevCode) {
    case KEY_RIGHTSHIFT: return ScanCode{0x36, true};  // the key tables hold right Shift as extended
    case KEY_NUMLOCK: return ScanCode{0x45, true};
    case KEY_PAUSE: return ScanCode{0x45, false};
    case KEY_SYSRQ: return altDown ? ScanCode{0x54, false} : ScanCode{0x37, true};
    case KEY_KPENTER: return ScanCode{0x1C, true};
    case KEY_RIGHTCTRL: return ScanCode{0x1D, true};
    case KEY_KPSLASH: return ScanCode{0x35, true};
    case KEY_RIGHTALT: return ScanCode{0x38, true};
    case KEY_HOME: return ScanCode{0x47, true};
    case KEY_UP: return ScanCode{0x48, true};
    case KEY_PAGEUP: return ScanCode{0x49, true};
    case KEY_LEFT: return ScanCode{0x4B, true};
    case KEY_RIGHT: return ScanCode{0x4D, true};
    case KEY_END: return ScanCode{0x4F, true};
    case KEY_DOWN: return ScanCode{0x50, true};
    case KEY_PAGEDOWN: return ScanCode{0x51, true};
    case KEY_INSERT: return ScanCode{0x52, true};
    case KEY_DELETE: return ScanCode{0x53, true};
    case KEY_LEFTMETA: return ScanCode{0x5B, true};
    case KEY_RIGHTMETA: return ScanCode{0x5C, true};
    case KEY_COMPOSE: return ScanCode{0x5D, true};
    case KEY_F24: return ScanCode{0x76, false};
    default: break;
    }
    if (evdevCode >= KEY_F13 && evdevCode <= KEY_F23)
        return ScanCode{0x64 + evdevCode - KEY_F13, false};
    // Up to the keypad's decimal point, and for the ISO key and F11/F12, evdev kept the scan codes.
    if ((evdevCode >= KEY_ESC && evdevCode <= KEY_KPDOT) || (evdevCode >= KEY_102ND && evdevCode <= KEY_F12))
        return ScanCode{evdevCode, false};
    return std::nullopt;
}

} // namespace

std::optional<KeyboardHookEvent> KeyTranslator::translate(uint evdevCode, bool pressed)
{
    if (evdevCode == KEY_LEFTALT)
        m_leftAlt = pressed;
    else if (evdevCode == KEY_RIGHTALT)
        m_rightAlt = pressed;
    const bool altDown = m_leftAlt || m_rightAlt;

    const std::optional<ScanCode> scanCode = scanCodeOf(evdevCode, altDown);
    if (!scanCode)
        return std::nullopt;
    KeyboardHookEvent event;
    event.message = pressed ? HookMessage::KeyDown : HookMessage::KeyUp;
    event.scanCode = scanCode->code;
    event.flags = (scanCode->extended ? HookFlag::Extended : 0) | (altDown ? HookFlag::AltDown : 0);
    return event;
}

uint KeyTranslator::buttonMessage(uint button, bool pressed)
{
    switch (button) {
    case 1: return pressed ? HookMessage::LeftButtonDown : HookMessage::LeftButtonUp;
    case 2: return pressed ? HookMessage::MiddleButtonDown : HookMessage::MiddleButtonUp;
    case 3: return pressed ? HookMessage::RightButtonDown : HookMessage::RightButtonUp;
    default: return 0;
    }
}
