// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver560.h"

#include "dpiencoder.h"
#include "hid_thread.h"
#include "lightingencoder.h"
#include "profileimages.h"

namespace {

constexpr uchar kSingleColourSpeed = 2;
constexpr uchar kSingleColourFirstProfileSpeed = 3;

// e2 names the matrix the button switches to next; image 0 carries the mask of the matrices in use.
void linkRecoilButton(KeyMatrixEncoder::GunMatrices &gun, int position, int guns)
{
    static const uchar next[3][4] = {{1, 0, 0, 0}, {1, 3, 0, 0}, {1, 3, 3, 0}};
    static const uchar masks[3] = {0x07, 0x0F, 0x1F};
    if (guns < 1 || guns > 3)
        return;
    for (int m = 0; m < 4; ++m)
        gun.matrices[size_t(m)][size_t(4 * position + 2)] = next[guns - 1][m];
    gun.image0Mask = masks[guns - 1];
}

} // namespace

const KeyMatrixEncoder::Layout Driver560::kKeyLayout = {{0x0B, 0x00, 0x01, 0x01}, linkRecoilButton};

Driver560::Driver560(const DeviceCaps &caps, Hid_Thread &hid, ProfileImages &images)
    : m_caps(caps)
    , m_hid(hid)
    , m_images(images)
{
}

uint Driver560::imagesToLoad() const
{
    return m_caps.isGun ? ProfileImages::kImages : 2;
}

SendResult Driver560::selectFirstProfile()
{
    // A mouse that does not say which profile is current is switched all the same.
    uchar current = 0;
    if (m_hid.hid560_82H_GetCurrentProfile(current) && current == 1)
        return SendResult::done();
    return SendResult::step(m_hid.hid560_02H_SetCurrentProfile(1), QStringLiteral("switch to profile 1"));
}

SendResult Driver560::sendProfileImages()
{
    const uint last = m_caps.isGun ? ProfileImages::kImages - 1 : 1;
    for (uint n = 1; n <= last; ++n) {
        if (!m_hid.hid560_0CH_setProfile(m_images.image(int(n)).data(), uchar(n)))
            return SendResult::failed(QStringLiteral("profile image %1 of %2 not taken").arg(n).arg(last));
    }
    return SendResult::done();
}

bool Driver560::sendKeyMatrix(KeyMatrix &matrix, uchar index)
{
    return m_hid.hid560_0DH_SetKeyMatrix(matrix.data(), index);
}

bool Driver560::switchKeyMatrix(int indexNo)
{
    return m_hid.hid560_02H_SetCurrentProfile(uchar(indexNo));
}

SendResult Driver560::prepareRecoilMatrices(const KeyMatrixEncoder::GunMatrices &gun)
{
    if (gun.image0Mask)
        m_images.setMatrixMask(*gun.image0Mask);
    // The switching mask must be in place before the matrices it switches between arrive.
    if (!m_hid.hid560_0CH_setProfile(m_images.image(0).data(), 0))
        return SendResult::failed(QStringLiteral("profile image 0 (key matrix switching) not taken"));
    return SendResult::done();
}

bool Driver560::switchToFirstRecoilMatrix()
{
    return m_hid.hid560_02H_SetCurrentProfile(1);
}

SendResult Driver560::setDpi(const DpiEncoder::Codes &codes, int dpiCount, const QString &sensorType)
{
    m_images.setDpi(codes, DpiEncoder::stageMask(dpiCount), sensorType == QLatin1String("3389"));
    return sendProfileImages();
}

bool Driver560::setCurrentDpi(uchar stage)
{
    return m_hid.hid560_04H_SetCurrentDPI(stage);
}

int Driver560::currentDpi()
{
    uchar profile = 1, stage = 0;
    m_hid.hid560_84H_GetCurrentDPI(profile, stage);
    return stage;
}

bool Driver560::setReportRate(uchar rate)
{
    return m_hid.hid560_03H_SetReportRate(rate);
}

SendResult Driver560::setLightingEffect(const LightingEncoder::Values &values)
{
    if (m_caps.isColorful) {
        m_images.setLighting(values);
        return sendProfileImages();
    }
    m_images.setLighting({values.mode, values.level, kSingleColourSpeed});
    if (!m_caps.isGun)
        m_images.setLightingSpeed(1, kSingleColourFirstProfileSpeed);
    return sendProfileImages();
}

SendResult Driver560::setColours(uchar, const std::array<uchar, 24> &colours)
{
    m_images.setColours(colours, m_caps.isColorful);
    const int image = m_caps.isColorful ? 0 : 1;
    return SendResult::step(m_hid.hid560_0CH_setProfile(m_images.image(image).data(), uchar(image)),
                            QStringLiteral("profile image %1 (colours)").arg(image));
}

bool Driver560::sendMacro(uchar macroNumber, uchar *block)
{
    return m_hid.hid560_0FH_SetMacroKey(macroNumber, block);
}

SendResult Driver560::sendRecoil(int gun, uchar times, uchar x, int y)
{
    m_images.setRecoil(gun, times, x, uchar(y));
    return SendResult::step(m_hid.hid560_0CH_setProfile(m_images.image(gun + 1).data(), uchar(gun + 1)),
                            QStringLiteral("profile image %1 (recoil values of gun %2)").arg(gun + 1).arg(gun));
}
