// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver553.h"

#include "dpiencoder.h"
#include "hid_thread.h"
#include "lightingencoder.h"

namespace {

constexpr uchar kSingleColourSpeed = 2;

// e3 names the 0-based matrix the button switches to next: 1 <-> 2, 1 -> 2 -> 3 -> 1, ...
void linkRecoilButton(KeyMatrixEncoder::GunMatrices &gun, int position, int guns)
{
    static const uchar next[3][4] = {{1, 0, 0, 0}, {1, 2, 0, 0}, {1, 2, 3, 0}};
    for (int m = 0; m < 4; ++m) {
        uchar *e = gun.matrices[size_t(m)].data() + 4 * position;
        if (guns >= 1 && guns <= 3)
            e[3] = next[guns - 1][m];
        e[2] = 1;
        e[1] = 0;
    }
}

} // namespace

const KeyMatrixEncoder::Layout Driver553::kKeyLayout = {{0x07, 0x00, 0x04, 0x01}, linkRecoilButton};

Driver553::Driver553(const DeviceCaps &caps, Hid_Thread &hid)
    : m_caps(caps)
    , m_hid(hid)
{
}

bool Driver553::sendKeyMatrix(KeyMatrix &matrix, uchar index)
{
    return m_hid.hid553_12H_SetKeyMatrix(matrix.data(), index);
}

bool Driver553::switchKeyMatrix(int indexNo)
{
    return m_hid.hid553_02H_SetCurrentKeyMatrix(uchar(indexNo - 1));
}

SendResult Driver553::prepareRecoilMatrices(const KeyMatrixEncoder::GunMatrices &)
{
    return SendResult::done();
}

bool Driver553::switchToFirstRecoilMatrix()
{
    // Here the mouse is told 1, where a plain switch to matrix 1 tells it 0.
    return m_hid.hid553_02H_SetCurrentKeyMatrix(1);
}

SendResult Driver553::setDpi(const DpiEncoder::Codes &codes, int dpiCount, const QString &)
{
    auto sent = DpiEncoder::disableBeyond(codes.codes, dpiCount);
    return SendResult::step(m_hid.hid553_11H_SetDPISet(uchar(dpiCount), sent.data()), QStringLiteral("DPI stages"));
}

bool Driver553::setCurrentDpi(uchar stage)
{
    return m_hid.hid553_0BH_SetCurrentDPI(stage);
}

int Driver553::currentDpi()
{
    uchar stage = 0;
    m_hid.hid553_8BH_GetCurrentDPI(stage);
    return stage;
}

bool Driver553::setReportRate(uchar rate)
{
    return m_hid.hid553_01H_SetReportRate(rate);
}

SendResult Driver553::setLightingEffect(const LightingEncoder::Values &values)
{
    // Of the single-colour mice only the variant takes a third value of its own.
    const uchar third = m_caps.isColorful || m_caps.is55328 ? values.third : kSingleColourSpeed;
    return SendResult::step(m_hid.hid553_0DH_SetRGBLedEffect(values.mode, values.level, third),
                            QStringLiteral("lighting effect"));
}

SendResult Driver553::setColours(uchar type, const std::array<uchar, 24> &colours)
{
    std::array<uchar, 24> bytes = colours;
    if (!m_caps.is55328) {
        // This controller takes the colour table reliably only when it comes twice.
        for (int copy = 1; copy <= 2; ++copy) {
            if (!m_hid.hid553_10H_SetLED8StageColor(type, bytes.data()))
                return SendResult::failed(QStringLiteral("colour table %1 of 2 not taken").arg(copy));
        }
        return SendResult::done();
    }
    if (bytes[21] || bytes[22] || bytes[23])
        return SendResult::step(m_hid.hid553_10H_SetLED8StageColor(0, bytes.data()), QStringLiteral("colour table"));
    return SendResult::step(m_hid.hid553_0CH_SetFixLEDColor(bytes.data()), QStringLiteral("fixed colour"));
}

bool Driver553::sendMacro(uchar macroNumber, uchar *block)
{
    return m_hid.hid553_13H_SetMacroKey(macroNumber, block);
}

SendResult Driver553::sendRecoil(int gun, uchar times, uchar x, int y)
{
    // Without the options the direction of y is unknown, and a guess would pull the wrong way.
    uchar b1 = 0, b2 = 0, invertY = 0, b4 = 0;
    if (!m_hid.hid553_83H_GetKeyboardoption(b1, b2, invertY, b4))
        return SendResult::failed(QStringLiteral("key options not read; recoil values of gun %1 not sent").arg(gun));
    if (invertY)
        y = -y;
    return SendResult::step(m_hid.hid553_04H_SetGunData(times, x, uchar(y), uchar(gun - 1)),
                            QStringLiteral("recoil values of gun %1").arg(gun));
}
