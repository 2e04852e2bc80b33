/*
 * Carries DPI, report-rate, lighting, colour and profile requests to the mouse through m_hid,
 * choosing the commands by device family. The 553 family gets direct commands. On the 560 family
 * most settings are written into the held ProfileImages, and the changed images are sent whole, so
 * untouched bytes keep the values last read from the mouse. mouseReadProfile fills those images,
 * and later sends build on them.
 */
#include "deviceoperations.h"
#include "deviceopslog.h"
#include "dpiencoder.h"
#include "hid_thread.h"
#include "lightingencoder.h"

namespace {
// 4, the index of the last profile image; profile numbers above it have no image.
constexpr uint kLastImage = ProfileImages::kImages - 1;
constexpr uchar kSingleColourSpeed = 2;
constexpr uchar kSingleColourFirstProfileSpeed = 3;
} // namespace

void DeviceOperations::sendProfileImages(bool allProfiles)
{
    // Callers pass m_caps.isGun, so gun mice resend images 1 ... 4 and other mice only image 1.
    const uint last = allProfiles ? kLastImage : 1;
    for (uint n = 1; n <= last; ++n)
        m_hid.hid560_0CH_setProfile(m_images.image(int(n)).data(), uchar(n));
}

void DeviceOperations::mouseSetDpi(int dpiCount, const QString &sensorType, const QVariantList &dpiValueArray)
{
    const DpiEncoder::Codes codes = DpiEncoder::encode(sensorType, dpiValueArray);
    if (m_caps.family() == DeviceFamily::F553) {
        // The 553 family takes the codes in one command, after disableBeyond has been given the
        // stage count.
        auto sent = DpiEncoder::disableBeyond(codes.codes, dpiCount);
        m_hid.hid553_11H_SetDPISet(uchar(dpiCount), sent.data());
        return;
    }
    // The high-bit bytes are written only for the 3389 sensor; with other sensors they keep their
    // last values.
    m_images.setDpi(codes, DpiEncoder::stageMask(dpiCount), sensorType == QLatin1String("3389"));
    sendProfileImages(m_caps.isGun);
}

void DeviceOperations::mouseSetCurrentDPI(uchar currentDPI)
{
    if (m_caps.family() == DeviceFamily::F560)
        m_hid.hid560_04H_SetCurrentDPI(currentDPI);
    else
        m_hid.hid553_0BH_SetCurrentDPI(currentDPI);
}

int DeviceOperations::mouseGetCurrentDPI()
{
    if (m_caps.family() == DeviceFamily::F560) {
        // Only the stage is returned; the profile read alongside it is dropped.
        uchar profile = 1, stage = 0;
        m_hid.hid560_84H_GetCurrentDPI(profile, stage);
        return stage;
    }
    uchar stage = 0;
    m_hid.hid553_8BH_GetCurrentDPI(stage);
    return stage;
}

void DeviceOperations::mouseSetReportRate(uchar rate)
{
    if (m_caps.family() == DeviceFamily::F560)
        m_hid.hid560_03H_SetReportRate(rate);
    else
        m_hid.hid553_01H_SetReportRate(rate);
}

void DeviceOperations::mouseSetRGBEffect(uchar effect, uchar option1, uchar option2)
{
    const bool f560 = m_caps.family() == DeviceFamily::F560;
    if (m_caps.isColorful) {
        const LightingEncoder::Values v = LightingEncoder::rgb(effect, option1, option2);
        if (!f560) {
            m_hid.hid553_0DH_SetRGBLedEffect(v.mode, v.level, v.third);
            return;
        }
        m_images.setLighting(v);
        sendProfileImages(m_caps.isGun);
        return;
    }
    const LightingEncoder::Values v = LightingEncoder::singleColour(effect, option1, option2);
    if (!f560) {
        // Only the variant flagged is55328 gets the encoder's third value; other 553 mice are
        // always sent speed 2.
        m_hid.hid553_0DH_SetRGBLedEffect(v.mode, v.level, m_caps.is55328 ? v.third : kSingleColourSpeed);
        return;
    }
    // The encoder's third value is replaced by speed 2 in every profile image, and mice that
    // aren't guns then get 3 in image 1 alone.
    m_images.setLighting({v.mode, v.level, kSingleColourSpeed});
    if (!m_caps.isGun)
        m_images.setLightingSpeed(1, kSingleColourFirstProfileSpeed);
    sendProfileImages(m_caps.isGun);
}

void DeviceOperations::mouseSetRGBColor(uchar type, const QVariantList &src24)
{
    std::array<uchar, 24> colours{};
    // value(i) gives an empty QVariant past the list's end, so a short src24 fills the remaining
    // colours with 0.
    for (int i = 0; i < 24; ++i)
        colours[size_t(i)] = uchar(src24.value(i).toInt());
    if (m_caps.family() == DeviceFamily::F560) {
        m_images.setColours(colours, m_caps.isColorful);
        // The colours sit in image 0 on RGB mice and in image 1 otherwise, so only that one image
        // is sent.
        const int image = m_caps.isColorful ? 0 : 1;
        m_hid.hid560_0CH_setProfile(m_images.image(image).data(), uchar(image));
        return;
    }
    if (!m_caps.is55328) {
        // This controller takes the colour table reliably only when it comes twice.
        m_hid.hid553_10H_SetLED8StageColor(type, colours.data());
        m_hid.hid553_10H_SetLED8StageColor(type, colours.data());
        return;
    }
    // When the eighth colour (bytes 21 ... 23) is all zero, the fixed-colour command is used
    // instead of the eight-stage table, and type is then not sent.
    if (colours[21] || colours[22] || colours[23])
        m_hid.hid553_10H_SetLED8StageColor(0, colours.data());
    else
        m_hid.hid553_0CH_SetFixLEDColor(colours.data());
}

void DeviceOperations::mouseSetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    m_hid.hid553_03H_SetKeyboardoption(byte1, byte2, byte3, byte4);
}

QVariantList DeviceOperations::GetKeyboardoption()
{
    uchar b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    m_hid.hid553_83H_GetKeyboardoption(b1, b2, b3, b4);
    return {int(b1), int(b2), int(b3), int(b4)};
}

void DeviceOperations::mouseSetProfile(uint profileNo)
{
    // Keeps the index within the five images. Profile 0 sends the device-wide image.
    if (profileNo > kLastImage) {
        qCDebug(lcDeviceOps) << "no profile image" << profileNo << "to send";
        return;
    }
    m_hid.hid560_0CH_setProfile(m_images.image(int(profileNo)).data(), uchar(profileNo));
}

void DeviceOperations::mouseReadProfile(uint profileNo)
{
    if (profileNo > kLastImage) {
        qCDebug(lcDeviceOps) << "no profile image" << profileNo << "to read";
        return;
    }
    // The read replaces the image only when it succeeded.
    m_hid.hid560_8CH_readProfile(m_images.image(int(profileNo)).data(), uchar(profileNo));
    // lastCommandOk reports on the read just issued, so it must be checked right after
    // hid560_8CH_readProfile.
    if (!m_hid.lastCommandOk())
        qCWarning(lcDeviceOps) << "profile image" << profileNo << "not read from the mouse; the previous one is kept";
}

int DeviceOperations::mouseReadCurrentProfile()
{
    uchar profile = 0;
    m_hid.hid560_82H_GetCurrentProfile(profile);
    return profile;
}
