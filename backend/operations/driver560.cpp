// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver560.h"

#include "dpiencoder.h"
#include "deviceopslog.h"
#include "lightingencoder.h"
#include "profileimages.h"

namespace {

// Single-colour mice get this speed in place of the one asked for; see setLightingEffect.
constexpr uchar kSingleColourSpeed = 2;
constexpr uchar kSingleColourFirstProfileSpeed = 3;
// Bytes of a key matrix copied into the block, four per button position.
constexpr int kKeyMatrixBytes = 64;
constexpr int kBlockBytes = 128;

using P = CommandParam;

// Arguments passed to send() and m_run.run() follow the order of each row's parameter list, so
// sendMacro passes macroNumber before the block while writeImage passes the block before the image
// number.
const CommandRow kSetKeyOptions =
    CommandRow::quick("hid560_01H_SetKeyboardoption", 0x01, {P::byte("byte1", 1), P::byte("byte2", 2)});
const CommandRow kSetCurrentProfile = CommandRow::quick("hid560_02H_SetCurrentProfile", 0x02, {P::byte("profile", 1)});
const CommandRow kSetReportRate =
    CommandRow::send("hid560_03H_SetReportRate", 0x03, {P::byte("rate", 2)}).toEachProfile();
const CommandRow kSetCurrentDpi =
    CommandRow::send("hid560_04H_SetCurrentDPI", 0x04, {P::byte("stage", 2)}).toEachProfile();
const CommandRow kSetProfile =
    CommandRow::send("hid560_0CH_setProfile", 0x0C, {P::data("src128", kBlockBytes), P::byte("profileData", 1)})
        .withData(kBlockBytes, 2);
// The controller takes key matrices in 128-byte blocks; the second half is unused.
const CommandRow kSetKeyMatrix =
    CommandRow::send("hid560_0DH_SetKeyMatrix", 0x0D, {P::data("src64", kKeyMatrixBytes), P::byte("indexAddOne", 1)})
        .withData(kBlockBytes, 2);
const CommandRow kSetMacroKey =
    CommandRow::send("hid560_0FH_SetMacroKey", 0x0F, {P::byte("macroId", 1), P::data("src128", kBlockBytes)})
        .withData(kBlockBytes, 2);
// Reply parameters come back in the CommandArgs slots in the same order, which is why
// currentProfile reads slot 0 and currentDpi reads slot 1.
const CommandRow kGetKeyOptions =
    CommandRow::query("hid560_81H_GetKeyboardoption", 0x81, {P::reply("byte1", 1), P::reply("byte2", 2)});
const CommandRow kGetCurrentProfile = CommandRow::query("hid560_82H_GetCurrentProfile", 0x82, {P::reply("byte1", 1)});
// The only query that sends an out value: byte1 names the profile whose stage is asked for.
const CommandRow kGetCurrentDpi =
    CommandRow::query("hid560_84H_GetCurrentDPI", 0x84, {P::reply("byte1", 1, 1), P::reply("byte2", 2)});
// The image read fills argument slot 0 with the block, while slot 1 carries the image number out.
const CommandRow kReadProfile =
    CommandRow::query("hid560_8CH_readProfile", 0x8C, {P::readData("src128", kBlockBytes), P::byte("profileNo", 1)})
        .withData(kBlockBytes)
        .failingAs("cmd Failed 8c");

// The mouse reports stage changes on its event interface while bit 0x08 of the first key-option
// byte is set.
constexpr int kStageReportByte = 0;
constexpr uchar kStageReportBit = 0x08;

// e2 names the matrix the button switches to next; image 0 carries the mask of the matrices in use.
void linkRecoilButton(KeyMatrixEncoder::GunMatrices &gun, int position, int guns)
{
    // Row guns-1 gives, for matrices 1 to 4, the value put in the third byte of the button's
    // entry. With two guns and position 3, byte 14 of the four matrices becomes 1, 3, 0 and 0, and
    // the mask is 0x0F.
    static const uchar next[3][4] = {{1, 0, 0, 0}, {1, 3, 0, 0}, {1, 3, 3, 0}};
    static const uchar masks[3] = {0x07, 0x0F, 0x1F};
    // Any other gun count changes nothing and leaves image0Mask as buildGunMatrices made it.
    if (guns < 1 || guns > 3)
        return;
    for (int m = 0; m < 4; ++m)
        gun.matrices[size_t(m)][size_t(4 * position + 2)] = next[guns - 1][m];
    gun.image0Mask = masks[guns - 1];
}

} // namespace

// keyLayout() hands this to KeyMatrixEncoder; the four bytes are passed through as they stand.
const KeyMatrixEncoder::Layout Driver560::kKeyLayout = {{0x0B, 0x00, 0x01, 0x01}, linkRecoilButton};

const CommandTable &Driver560::table()
{
    // Built once on the first call. The last entry hands the stage-report byte and bit to the
    // table, together with the rows that read and write them.
    static const CommandTable commands{
        "560",
        {&kSetKeyOptions, &kSetCurrentProfile, &kSetReportRate, &kSetCurrentDpi, &kSetProfile, &kSetKeyMatrix,
         &kSetMacroKey, &kGetKeyOptions, &kGetCurrentProfile, &kGetCurrentDpi, &kReadProfile},
        {&kGetKeyOptions, &kSetKeyOptions, kStageReportByte, kStageReportBit},
    };
    return commands;
}

Driver560::Driver560(const DeviceCaps &caps, Hid_Thread &hid, ProfileImages &images)
    : ProtocolDriver(hid)
    , m_caps(caps)
    , m_images(images)
{
}

uint Driver560::imagesToLoad() const
{
    // Gun mice need every image, the others only images 0 and 1, the ones sendProfileImages and
    // setColours write.
    return m_caps.isGun ? ProfileImages::kImages : 2;
}

SendResult Driver560::selectFirstProfile()
{
    // A mouse that does not say which profile is current is switched all the same.
    if (currentProfile() == 1)
        return SendResult::done();
    return SendResult::step(send(kSetCurrentProfile, {byteArg(1)}), QStringLiteral("switch to profile 1"));
}

SendResult Driver560::sendProfileImages()
{
    // Image 0 is never written here; prepareRecoilMatrices and setColours write it themselves.
    const uint last = m_caps.isGun ? ProfileImages::kImages - 1 : 1;
    for (uint n = 1; n <= last; ++n) {
        // When one image fails, the images before it are already on the mouse and the later ones
        // are not sent.
        if (!writeImage(n))
            return SendResult::failed(QStringLiteral("profile image %1 of %2 not taken").arg(n).arg(last));
    }
    return SendResult::done();
}

bool Driver560::sendKeyMatrix(KeyMatrix &matrix, uchar index)
{
    // Only the first 64 bytes of matrix go out; index is the 1-based matrix number
    // (sendKeyMatrices sends 1 to 4, mouseResetKeyMatrix 2 to 4).
    return send(kSetKeyMatrix, {dataBlock(matrix.data(), kKeyMatrixBytes), byteArg(index)});
}

bool Driver560::switchKeyMatrix(int indexNo)
{
    // Matrix switching uses the same command as profile selection; indexNo is cut to one byte, so
    // 257 would arrive as 1.
    return send(kSetCurrentProfile, {byteArg(uchar(indexNo))});
}

SendResult Driver560::prepareRecoilMatrices(const KeyMatrixEncoder::GunMatrices &gun)
{
    // Without a mask, image 0 goes out as the images already hold it.
    if (gun.image0Mask)
        m_images.setMatrixMask(*gun.image0Mask);
    // The switching mask must be in place before the matrices it switches between arrive.
    if (!writeImage(0))
        return SendResult::failed(QStringLiteral("profile image 0 (key matrix switching) not taken"));
    return SendResult::done();
}

bool Driver560::switchToFirstRecoilMatrix()
{
    return send(kSetCurrentProfile, {byteArg(1)});
}

SendResult Driver560::setDpi(const DpiEncoder::Codes &codes, int dpiCount, const QString &sensorType)
{
    // DPI has no command of its own here: the codes and stage mask are patched into the images,
    // true is passed only for sensor type "3389", and the images are resent.
    m_images.setDpi(codes, DpiEncoder::stageMask(dpiCount), sensorType == QLatin1String("3389"));
    return sendProfileImages();
}

bool Driver560::setCurrentDpi(uchar stage)
{
    return send(kSetCurrentDpi, {byteArg(stage)});
}

int Driver560::currentDpi()
{
    CommandArgs profileAndStage{byteArg(1), QByteArray()};
    // Slot 0 sends profile 1 and slot 1 receives the stage. A failed query gives 0, and the byte
    // is read unsigned, so 0x80 gives 128.
    return m_run.run(kGetCurrentDpi, profileAndStage) ? uchar(profileAndStage.at(1).at(0)) : 0;
}

bool Driver560::setReportRate(uchar rate)
{
    return send(kSetReportRate, {byteArg(rate)});
}

SendResult Driver560::setLightingEffect(const LightingEncoder::Values &values)
{
    // Colourful mice take the effect as given. Others keep mode and level but get
    // kSingleColourSpeed in every image, and without recoil functions profile 1's speed is then
    // overwritten.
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
    // The type argument is unused. Only one image is written: 0 on colourful mice, 1 otherwise.
    m_images.setColours(colours, m_caps.isColorful);
    const int image = m_caps.isColorful ? 0 : 1;
    return SendResult::step(writeImage(uint(image)),
                            QStringLiteral("profile image %1 (colours)").arg(image));
}

bool Driver560::sendMacro(uchar macroNumber, uchar *block)
{
    return send(kSetMacroKey, {byteArg(macroNumber), dataBlock(block, kBlockBytes)});
}

SendResult Driver560::sendRecoil(int gun, uchar times, uchar x, int y)
{
    // y is narrowed to a byte, so -1 becomes 255; gun g lives in image g + 1, so gun 0 is written
    // to image 1.
    m_images.setRecoil(gun, times, x, uchar(y));
    return SendResult::step(writeImage(uint(gun + 1)),
                            QStringLiteral("profile image %1 (recoil values of gun %2)").arg(gun + 1).arg(gun));
}

bool Driver560::writeImage(uint n)
{
    // The whole 128-byte image goes out with its number; sendProfileImage checks the range before
    // calling this.
    return send(kSetProfile, {dataBlock(m_images.image(int(n)).data(), kBlockBytes), byteArg(uchar(n))});
}

SendResult Driver560::setKeyOptions(const std::array<uchar, 4> &)
{
    return lacks(QStringLiteral("four key-option bytes"));
}

std::optional<std::array<uchar, 4>> Driver560::keyOptions()
{
    qCDebug(lcDeviceOps) << "the 560 family has no four key-option bytes to read";
    return std::nullopt;
}

SendResult Driver560::sendProfileImage(uint n)
{
    if (n >= uint(ProfileImages::kImages))
        return SendResult::failed(QStringLiteral("there is no profile image %1 to send").arg(n));
    return SendResult::step(writeImage(n), QStringLiteral("profile image %1").arg(n));
}

SendResult Driver560::readProfileImage(uint n)
{
    if (n >= uint(ProfileImages::kImages))
        return SendResult::failed(QStringLiteral("there is no profile image %1 to read").arg(n));
    CommandArgs image{QByteArray(), byteArg(uchar(n))};
    // The read replaces the image only when it succeeded.
    if (!m_run.run(kReadProfile, image)) {
        qCDebug(lcDeviceOps) << "profile image" << n << "not read from the mouse; the previous one is kept";
        return SendResult::failed(QStringLiteral("profile image %1 not read from the mouse").arg(n));
    }
    // The reply is copied over the start of the held image, which the next writeImage sends back
    // whole.
    std::copy(image.at(0).cbegin(), image.at(0).cend(), m_images.image(int(n)).begin());
    return SendResult::done();
}

int Driver560::currentProfile()
{
    CommandArgs profile{QByteArray()};
    // 0 stands for a failed query, so selectFirstProfile then switches to profile 1.
    return m_run.run(kGetCurrentProfile, profile) ? uchar(profile.at(0).at(0)) : 0;
}
