#include "deviceoperations.h"
#include "deviceopslog.h"
#include "hid_thread.h"
#include "macroencoder.h"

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
    const bool sent = m_caps.family() == DeviceFamily::F560 ? m_hid.hid560_0FH_SetMacroKey(uchar(slot + 1), block->data())
                                                            : m_hid.hid553_13H_SetMacroKey(uchar(slot + 1), block->data());
    return SendResult::step(sent, QStringLiteral("macro for slot %1").arg(slot));
}

SendResult DeviceOperations::mouseSendGundata(int gun, const QVariantList &data)
{
    if (!m_caps.isGun)
        return SendResult::failed(QStringLiteral("this mouse has no recoil functions; nothing sent"));
    if (gun < 1 || gun > 3)
        return SendResult::failed(QStringLiteral("there is no recoil gun %1; the mouse holds guns 1 to 3").arg(gun));
    const uchar times = uchar(data.value(0).toInt());
    const uchar x = uchar(data.value(1).toInt());
    int y = data.value(2).toInt();
    if (m_caps.family() == DeviceFamily::F560) {
        m_images.setRecoil(gun, times, x, uchar(y));
        return SendResult::step(m_hid.hid560_0CH_setProfile(m_images.image(gun + 1).data(), uchar(gun + 1)),
                                QStringLiteral("profile image %1 (recoil values of gun %2)").arg(gun + 1).arg(gun));
    }
    // Without the options the direction of y is unknown, and a guess would pull the wrong way.
    uchar b1 = 0, b2 = 0, invertY = 0, b4 = 0;
    if (!m_hid.hid553_83H_GetKeyboardoption(b1, b2, invertY, b4))
        return SendResult::failed(QStringLiteral("key options not read; recoil values of gun %1 not sent").arg(gun));
    if (invertY)
        y = -y;
    return SendResult::step(m_hid.hid553_04H_SetGunData(times, x, uchar(y), uchar(gun - 1)),
                            QStringLiteral("recoil values of gun %1").arg(gun));
}
