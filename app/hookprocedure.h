// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hookevents.h"

#include <QtGlobal>
#include <array>
#include <map>

// Turns low-level key and button events into the reports the UI records: one report per change of
// a key's state (auto-repeat is filtered) as a HID keyboard usage, and every press and release of
// the left, right and middle button with the pointer position. The state table lives as long as
// the procedure and is not reset between recordings.
class HookProcedure
{
public:
    using KeyboardCallback = void (*)(uchar usage, uchar isDown, void *user);
    using MouseCallback = void (*)(uchar code, uchar isDown, uint x, uint y, void *user);

    // `nonUsBackslash` makes the backslash key report usage 0x32 instead of 0x31.
    explicit HookProcedure(bool nonUsBackslash);

    void setKeyboardCallback(KeyboardCallback callback, void *user);
    void setMouseCallback(MouseCallback callback, void *user);

    void keyboardEvent(const KeyboardHookEvent &event);
    void mouseEvent(const MouseHookEvent &event);

    // The usage a key event stands for, 0 when the tables hold none.
    quint8 usageFor(const KeyboardHookEvent &event) const;

private:
    std::map<quint16, quint8> m_scanCodes;
    std::map<quint8, quint8> m_usages;
    std::array<bool, 256> m_keyDown{};
    KeyboardCallback m_keyboardCallback = nullptr;
    void *m_keyboardUser = nullptr;
    MouseCallback m_mouseCallback = nullptr;
    void *m_mouseUser = nullptr;
};
