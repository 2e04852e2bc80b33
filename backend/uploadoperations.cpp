/*
 * Turns recorded events into macro bytes and sends macros and recoil values to the mouse for
 * DeviceOperations. A macro is encoded with the key names, fitted into the mouse's fixed block and
 * sent by the HID command of the mouse's family. Recoil goes to F560 mice inside the profile image
 * that m_images holds, and to the others as a direct command. Each send first checks the slot or
 * gun number and drops a value the mouse has no place for.
 */
#include "deviceoperations.h"
#include "deviceopslog.h"
#include "hid_thread.h"
#include "macroencoder.h"

QVariantList DeviceOperations::encodeMacro(const QStringList &events, int repeatCount) const
{
    return MacroEncoder::encode(events, repeatCount, m_keyNames);
}

void DeviceOperations::mouseSendMacroData(const QVariantList &macroData, const QVariant &macroIndex)
{
    // Only the low byte counts, so an index of 258 addresses slot 2. A slot at or beyond
    // kMacroSlots sends nothing.
    const uint slot = macroIndex.toUInt() & 0xFF;
    if (slot >= uint(kMacroSlots)) {
        qCDebug(lcDeviceOps) << "macro slot" << slot << "does not exist on the mouse; nothing sent";
        return;
    }
    auto block = MacroEncoder::deviceBlock(macroData);
    if (!block) {
        qCWarning(lcDeviceOps) << "macro of" << macroData.size() << "bytes does not fit the mouse's"
                               << MacroEncoder::kBlockSize << "- slot" << slot << "keeps its macro";
        return;
    }
    // The mouse numbers its slots from 1, so slot 0 is sent as 1.
    if (m_caps.family() == DeviceFamily::F560)
        m_hid.hid560_0FH_SetMacroKey(uchar(slot + 1), block->data());
    else
        m_hid.hid553_13H_SetMacroKey(uchar(slot + 1), block->data());
}

void DeviceOperations::mouseSendGundata(int gun, const QVariantList &data)
{
    if (!m_caps.isGun)
        return;
    if (gun < 1 || gun > 3) {
        qCDebug(lcDeviceOps) << "no recoil gun" << gun << "- the mouse holds guns 1 to 3";
        return;
    }
    // A missing list item reads as 0. The casts keep the low byte, so times 300 is sent as 44 and
    // x of -1 as 255.
    const uchar times = uchar(data.value(0).toInt());
    const uchar x = uchar(data.value(1).toInt());
    int y = data.value(2).toInt();
    if (m_caps.family() == DeviceFamily::F560) {
        m_images.setRecoil(gun, times, x, uchar(y));
        // On an F560 the recoil lives in profile image gun + 1, and the whole image is sent: gun 1
        // rewrites image and profile 2.
        m_hid.hid560_0CH_setProfile(m_images.image(gun + 1).data(), uchar(gun + 1));
        return;
    }
    uchar b1 = 0, b2 = 0, invertY = 0, b4 = 0;
    m_hid.hid553_83H_GetKeyboardoption(b1, b2, invertY, b4);
    // A non-zero third byte of the keyboard option flips y before the cast, so y 5 is sent as -5,
    // that is 251. This command numbers guns from 0.
    if (invertY)
        y = -y;
    m_hid.hid553_04H_SetGunData(times, x, uchar(y), uchar(gun - 1));
}
