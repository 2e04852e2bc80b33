// SPDX-License-Identifier: GPL-3.0-or-later
#include "combocapture.h"

namespace {

// Usages in this range are modifiers, and each one takes one bit of m_modifiers, so 0xE0 sets bit
// 0 and 0xE7 sets bit 7.
constexpr int kFirstModifier = 0xE0;
constexpr int kLastModifier = 0xE7;

} // namespace

void ComboCapture::clear()
{
    m_modifiers = 0;
    m_keys[0] = m_keys[1] = 0;
    m_keyCount = 0;
    m_names.clear();
    emit changed();
}

void ComboCapture::press(int usage, const QString &name)
{
    usage &= 0xFF;
    if (usage >= kFirstModifier && usage <= kLastModifier) {
        // For example, 0xE2 gives 1 << 2 = 4.
        const int bit = 1 << (usage - kFirstModifier);
        if (m_modifiers & bit)
            return;
        m_modifiers |= bit;
    } else {
        // Usage 0 counts as no key. A third key, or a repeat of the only key taken, is dropped
        // before its name is added.
        if (usage == 0 || m_keyCount >= 2 || (m_keyCount == 1 && m_keys[0] == usage))
            return;
        m_keys[m_keyCount++] = usage;
    }
    m_names << name;
    emit changed();
}

QVariantList ComboCapture::entry() const
{
    // A key place that was never filled stays 0.
    return {0x02, m_modifiers, m_keys[0], m_keys[1]};
}
