// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceoperations.h"
#include "deviceopslog.h"
#include "dpiencoder.h"
#include "hid_thread.h"
#include "lightingencoder.h"
#include "protocoldriver.h"

namespace {
constexpr uint kLastImage = ProfileImages::kImages - 1;
} // namespace

SendResult DeviceOperations::mouseSetDpi(int dpiCount, const QString &sensorType, const QVariantList &dpiValueArray)
{
    // The count comes from a profile file; the mouse's stage mask and count byte hold 1 ... 8.
    if (dpiCount < 1 || dpiCount > DpiEncoder::kStages)
        return SendResult::failed(QStringLiteral("%1 DPI stages in use is not 1 to %2; nothing sent")
                                      .arg(dpiCount)
                                      .arg(DpiEncoder::kStages));
    return driver().setDpi(DpiEncoder::encode(sensorType, dpiValueArray), dpiCount, sensorType);
}

SendResult DeviceOperations::mouseSetCurrentDPI(uchar currentDPI)
{
    return SendResult::step(driver().setCurrentDpi(currentDPI), QStringLiteral("DPI stage %1").arg(currentDPI));
}

int DeviceOperations::mouseGetCurrentDPI()
{
    const int stage = driver().currentDpi();
    if (stage >= 0 && stage <= DpiEncoder::kStages)
        return stage;
    // 0 is the stage not known, as when the mouse did not answer.
    qCWarning(lcDeviceOps) << "the mouse reported DPI stage" << stage << "of" << DpiEncoder::kStages << "- taken as unknown";
    return 0;
}

SendResult DeviceOperations::mouseSetReportRate(uchar rate)
{
    return SendResult::step(driver().setReportRate(rate), QStringLiteral("report rate"));
}

SendResult DeviceOperations::mouseSetRGBEffect(uchar effect, uchar option1, uchar option2)
{
    return driver().setLightingEffect(caps().isColorful ? LightingEncoder::rgb(effect, option1, option2)
                                                        : LightingEncoder::singleColour(effect, option1, option2));
}

SendResult DeviceOperations::mouseSetRGBColor(uchar type, const QVariantList &src24)
{
    std::array<uchar, 24> colours{};
    for (int i = 0; i < 24; ++i)
        colours[size_t(i)] = uchar(src24.value(i).toInt());
    return driver().setColours(type, colours);
}

SendResult DeviceOperations::mouseSetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    return SendResult::step(m_hid.hid553_03H_SetKeyboardoption(byte1, byte2, byte3, byte4), QStringLiteral("key options"));
}

QVariantList DeviceOperations::GetKeyboardoption()
{
    uchar b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    m_hid.hid553_83H_GetKeyboardoption(b1, b2, b3, b4);
    return {int(b1), int(b2), int(b3), int(b4)};
}

SendResult DeviceOperations::mouseSetProfile(uint profileNo)
{
    if (profileNo > kLastImage)
        return SendResult::failed(QStringLiteral("there is no profile image %1 to send").arg(profileNo));
    return SendResult::step(m_hid.hid560_0CH_setProfile(m_images.image(int(profileNo)).data(), uchar(profileNo)),
                            QStringLiteral("profile image %1").arg(profileNo));
}

SendResult DeviceOperations::mouseReadProfile(uint profileNo)
{
    if (profileNo > kLastImage)
        return SendResult::failed(QStringLiteral("there is no profile image %1 to read").arg(profileNo));
    // The read replaces the image only when it succeeded.
    if (m_hid.hid560_8CH_readProfile(m_images.image(int(profileNo)).data(), uchar(profileNo)))
        return SendResult::done();
    qCDebug(lcDeviceOps) << "profile image" << profileNo << "not read from the mouse; the previous one is kept";
    return SendResult::failed(QStringLiteral("profile image %1 not read from the mouse").arg(profileNo));
}

SendResult DeviceOperations::selectFirstProfile()
{
    return driver().selectFirstProfile();
}

int DeviceOperations::mouseReadCurrentProfile()
{
    uchar profile = 0;
    m_hid.hid560_82H_GetCurrentProfile(profile);
    return profile;
}
