// SPDX-License-Identifier: GPL-3.0-or-later
#include "hookprocedure.h"

#include "keymaps.h"

namespace {

constexpr uint BreakScanCode = 0x46;       // with the extended flag: Ctrl+Break
constexpr uint SysRqScanCode = 0x54;       // Print Screen while Alt is held
constexpr quint8 PauseVirtualKey = 0x13;
constexpr quint8 PrintScreenVirtualKey = 0x2C;

template<typename Map>
typename Map::mapped_type lookup(const Map &map, typename Map::key_type key)
{
    const auto it = map.find(key);
    // A missing key gives 0, which callers treat as "no mapping".
    return it == map.end() ? 0 : it->second;
}

} // namespace

HookProcedure::HookProcedure(bool nonUsBackslash)
    : m_scanCodes(KeyMaps::scanCodeMap())
    , m_usages(KeyMaps::usageMap(nonUsBackslash))
{
}

void HookProcedure::setKeyboardCallback(KeyboardCallback callback, void *user)
{
    m_keyboardCallback = callback;
    m_keyboardUser = user;
}

void HookProcedure::setMouseCallback(MouseCallback callback, void *user)
{
    m_mouseCallback = callback;
    m_mouseUser = user;
}

quint8 HookProcedure::usageFor(const KeyboardHookEvent &event) const
{
    // Codes above 0xFF become 0 so that scanCode * 256 fits the 16-bit key.
    const uint scanCode = event.scanCode <= 0xFF ? event.scanCode : 0;
    const bool extended = event.flags & HookFlag::Extended;
    // For example, scan code 0x1C with the extended flag looks up 0x1C * 256 + 1 = 0x1D01.
    quint8 virtualKey = lookup(m_scanCodes, quint16(scanCode * 256 + (extended ? 1 : 0)));
    if (scanCode == BreakScanCode && extended)
        virtualKey = PauseVirtualKey;
    if (scanCode == SysRqScanCode && (event.flags & HookFlag::AltDown))
        virtualKey = PrintScreenVirtualKey;
    // A missing virtual key skips the second table and yields usage 0.
    return virtualKey ? lookup(m_usages, virtualKey) : 0;
}

void HookProcedure::keyboardEvent(const KeyboardHookEvent &event)
{
    const bool isDown = event.message == HookMessage::KeyDown || event.message == HookMessage::SysKeyDown;
    const quint8 usage = usageFor(event);
    // Drops repeats: a down for a key already down, or an up for a key not down. usage is below
    // 256, so it always indexes the table.
    if (usage == 0 || m_keyDown[usage] == isDown)
        return;
    // The state is kept even with no callback set, so a callback set later sees only changes after
    // it.
    m_keyDown[usage] = isDown;
    if (m_keyboardCallback)
        m_keyboardCallback(usage, isDown, m_keyboardUser);
}

void HookProcedure::mouseEvent(const MouseHookEvent &event)
{
    const KeyMaps::MouseButton button = KeyMaps::mouseButton(event.message);
    // Button messages that map to code 0 are never reported.
    if (button.code != 0 && m_mouseCallback)
        m_mouseCallback(button.code, button.isDown, uint(event.x), uint(event.y), m_mouseUser);
}
