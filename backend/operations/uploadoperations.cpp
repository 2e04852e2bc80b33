// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceoperations.h"
#include "deviceopslog.h"
#include "hid_thread.h"
#include "macroencoder.h"
#include "protocoldriver.h"

QVariantList DeviceOperations::encodeMacro(const QStringList &events, int repeatCount) const
{
    return MacroEncoder::encode(events, repeatCount, m_keyNames);
}

SendResult DeviceOperations::mouseSendMacroData(const QVariantList &macroData, const QVariant &macroIndex)
{
    const uint slot = macroIndex.toUInt() & 0xFF;
    if (slot >= uint(kMacroSlots))
        return SendResult::failed(QStringLiteral("macro slot %1 does not exist on the mouse; nothing sent").arg(slot));
    auto block = MacroEncoder::deviceBlock(macroData);
    if (!block) {
        return SendResult::failed(QStringLiteral("a macro of %1 bytes does not fit the mouse's %2; slot %3 keeps its macro")
                                      .arg(macroData.size())
                                      .arg(MacroEncoder::kBlockSize)
                                      .arg(slot));
    }
    return SendResult::step(driver().sendMacro(uchar(slot + 1), block->data()), QStringLiteral("macro for slot %1").arg(slot));
}

SendResult DeviceOperations::mouseSendGundata(int gun, const QVariantList &data)
{
    if (!caps().isGun)
        return SendResult::failed(QStringLiteral("this mouse has no recoil functions; nothing sent"));
    if (gun < 1 || gun > 3)
        return SendResult::failed(QStringLiteral("there is no recoil gun %1; the mouse holds guns 1 to 3").arg(gun));
    const uchar times = uchar(data.value(0).toInt());
    const uchar x = uchar(data.value(1).toInt());
    return driver().sendRecoil(gun, times, x, data.value(2).toInt());
}
