// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceoperations.h"
#include "deviceopslog.h"
#include "macroencoder.h"
#include "protocoldriver.h"
#include "recoilstore.h"

QVariantList DeviceOperations::encodeMacro(const QStringList &events, int repeatCount) const
{
    return MacroEncoder::encode(events, repeatCount, m_keyNames);
}

SendResult DeviceOperations::mouseSendMacroData(const QVariantList &macroData, const QVariant &macroIndex)
{
    // Only the low byte counts, so 257 is read as slot 1; the range check then allows slots 0 to
    // kMacroSlots - 1.
    const uint slot = macroIndex.toUInt() & 0xFF;
    if (slot >= uint(kMacroSlots))
        return SendResult::failed(QStringLiteral("macro slot %1 does not exist on the mouse; nothing sent").arg(slot));
    // deviceBlock gives no block when the data outgrows kBlockSize bytes; returning before
    // sendMacro leaves the slot untouched.
    auto block = MacroEncoder::deviceBlock(macroData);
    if (!block) {
        return SendResult::failed(QStringLiteral("a macro of %1 bytes does not fit the mouse's %2; slot %3 keeps its macro")
                                      .arg(macroData.size())
                                      .arg(MacroEncoder::kBlockSize)
                                      .arg(slot));
    }
    // Slots count from 0 here but the driver numbers macros from 1, so slot 0 goes out as macro 1.
    return SendResult::step(driver().sendMacro(uchar(slot + 1), block->data()), QStringLiteral("macro for slot %1").arg(slot));
}

SendResult DeviceOperations::mouseSendGundata(int gun, const QVariantList &data)
{
    if (!caps().isGun)
        return SendResult::failed(QStringLiteral("this mouse has no recoil functions; nothing sent"));
    if (gun < 1 || gun > 3)
        return SendResult::failed(QStringLiteral("there is no recoil gun %1; the mouse holds guns 1 to 3").arg(gun));
    // A short data list reads its missing values as 0, since value() past the end gives an invalid
    // QVariant.
    const int times = data.value(0).toInt();
    const int x = data.value(1).toInt();
    const int y = data.value(2).toInt();
    // Each goes out in one byte; Y may pull either way, the mouse's Y option turning it round.
    if (times < 0 || times > RecoilStore::kMaxTimes || x < 0 || x > RecoilStore::kMaxX || y < -RecoilStore::kMaxY
        || y > RecoilStore::kMaxY)
        return SendResult::failed(QStringLiteral("recoil values %1, %2, %3 of gun %4 are not shots 0 to %5, X 0 to %6 "
                                                 "and Y -%7 to %7; nothing sent")
                                      .arg(times).arg(x).arg(y).arg(gun)
                                      .arg(RecoilStore::kMaxTimes).arg(RecoilStore::kMaxX).arg(RecoilStore::kMaxY));
    // times and x are already in range when narrowed to uchar; y is passed signed, for the driver
    // to encode.
    return driver().sendRecoil(gun, uchar(times), uchar(x), y);
}
