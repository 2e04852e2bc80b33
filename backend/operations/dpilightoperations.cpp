#include "deviceoperations.h"
#include "deviceopslog.h"
#include "dpiencoder.h"
#include "hid_thread.h"
#include "lightingencoder.h"

namespace {
constexpr uint kLastImage = ProfileImages::kImages - 1;
constexpr uchar kSingleColourSpeed = 2;
constexpr uchar kSingleColourFirstProfileSpeed = 3;
} // namespace

SendResult DeviceOperations::sendProfileImages(bool allProfiles)
{
    const uint last = allProfiles ? kLastImage : 1;
    for (uint n = 1; n <= last; ++n) {
        if (!m_hid.hid560_0CH_setProfile(m_images.image(int(n)).data(), uchar(n)))
            return SendResult::failed(QStringLiteral("profile image %1 of %2 not taken").arg(n).arg(last));
    }
    return SendResult::done();
}

SendResult DeviceOperations::mouseSetDpi(int dpiCount, const QString &sensorType, const QVariantList &dpiValueArray)
{
    const DpiEncoder::Codes codes = DpiEncoder::encode(sensorType, dpiValueArray);
    if (m_caps.family() == DeviceFamily::F553) {
        auto sent = DpiEncoder::disableBeyond(codes.codes, dpiCount);
        return SendResult::step(m_hid.hid553_11H_SetDPISet(uchar(dpiCount), sent.data()), QStringLiteral("DPI stages"));
    }
    m_images.setDpi(codes, DpiEncoder::stageMask(dpiCount), sensorType == QLatin1String("3389"));
    return sendProfileImages(m_caps.isGun);
}

SendResult DeviceOperations::mouseSetCurrentDPI(uchar currentDPI)
{
    const bool sent = m_caps.family() == DeviceFamily::F560 ? m_hid.hid560_04H_SetCurrentDPI(currentDPI)
                                                            : m_hid.hid553_0BH_SetCurrentDPI(currentDPI);
    return SendResult::step(sent, QStringLiteral("DPI stage %1").arg(currentDPI));
}

int DeviceOperations::mouseGetCurrentDPI()
{
    if (m_caps.family() == DeviceFamily::F560) {
        uchar profile = 1, stage = 0;
        m_hid.hid560_84H_GetCurrentDPI(profile, stage);
        return stage;
    }
    uchar stage = 0;
    m_hid.hid553_8BH_GetCurrentDPI(stage);
    return stage;
}

SendResult DeviceOperations::mouseSetReportRate(uchar rate)
{
    const bool sent = m_caps.family() == DeviceFamily::F560 ? m_hid.hid560_03H_SetReportRate(rate)
                                                            : m_hid.hid553_01H_SetReportRate(rate);
    return SendResult::step(sent, QStringLiteral("report rate"));
}

SendResult DeviceOperations::mouseSetRGBEffect(uchar effect, uchar option1, uchar option2)
{
    const bool f560 = m_caps.family() == DeviceFamily::F560;
    if (m_caps.isColorful) {
        const LightingEncoder::Values v = LightingEncoder::rgb(effect, option1, option2);
        if (!f560)
            return lightingEffect(v.mode, v.level, v.third);
        m_images.setLighting(v);
        return sendProfileImages(m_caps.isGun);
    }
    const LightingEncoder::Values v = LightingEncoder::singleColour(effect, option1, option2);
    if (!f560)
        return lightingEffect(v.mode, v.level, m_caps.is55328 ? v.third : kSingleColourSpeed);
    m_images.setLighting({v.mode, v.level, kSingleColourSpeed});
    if (!m_caps.isGun)
        m_images.setLightingSpeed(1, kSingleColourFirstProfileSpeed);
    return sendProfileImages(m_caps.isGun);
}

SendResult DeviceOperations::lightingEffect(uchar mode, uchar level, uchar third)
{
    return SendResult::step(m_hid.hid553_0DH_SetRGBLedEffect(mode, level, third), QStringLiteral("lighting effect"));
}

SendResult DeviceOperations::mouseSetRGBColor(uchar type, const QVariantList &src24)
{
    std::array<uchar, 24> colours{};
    for (int i = 0; i < 24; ++i)
        colours[size_t(i)] = uchar(src24.value(i).toInt());
    if (m_caps.family() == DeviceFamily::F560) {
        m_images.setColours(colours, m_caps.isColorful);
        const int image = m_caps.isColorful ? 0 : 1;
        return SendResult::step(m_hid.hid560_0CH_setProfile(m_images.image(image).data(), uchar(image)),
                                QStringLiteral("profile image %1 (colours)").arg(image));
    }
    if (!m_caps.is55328) {
        // This controller takes the colour table reliably only when it comes twice.
        for (int copy = 1; copy <= 2; ++copy) {
            if (!m_hid.hid553_10H_SetLED8StageColor(type, colours.data()))
                return SendResult::failed(QStringLiteral("colour table %1 of 2 not taken").arg(copy));
        }
        return SendResult::done();
    }
    if (colours[21] || colours[22] || colours[23])
        return SendResult::step(m_hid.hid553_10H_SetLED8StageColor(0, colours.data()), QStringLiteral("colour table"));
    return SendResult::step(m_hid.hid553_0CH_SetFixLEDColor(colours.data()), QStringLiteral("fixed colour"));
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
    qCWarning(lcDeviceOps) << "profile image" << profileNo << "not read from the mouse; the previous one is kept";
    return SendResult::failed(QStringLiteral("profile image %1 not read from the mouse").arg(profileNo));
}

int DeviceOperations::mouseReadCurrentProfile()
{
    uchar profile = 0;
    m_hid.hid560_82H_GetCurrentProfile(profile);
    return profile;
}
