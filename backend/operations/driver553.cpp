// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver553.h"

#include "dpiencoder.h"
#include "lightingencoder.h"

namespace {

// The third lighting value sent to single-colour mice other than the 55328 variant, in place of
// the caller's.
constexpr uchar kSingleColourSpeed = 2;
// The bytes of one key matrix and of one macro block, the sizes the matching commands carry.
constexpr int kKeyMatrixBytes = 64;
constexpr int kBlockBytes = 128;

using P = CommandParam;

// Each row names its command, its command byte and its parameters; the number after a parameter
// name is its byte position in the block, so the report rate goes in byte 1.
const CommandRow kSetReportRate = CommandRow::send("hid553_01H_SetReportRate", 0x01, {P::byte("rate", 1)});
const CommandRow kSetCurrentKeyMatrix =
    CommandRow::send("hid553_02H_SetCurrentKeyMatrix", 0x02, {P::byte("currentKeyMatrix", 1)});
const CommandRow kSetKeyOptions = CommandRow::quick(
    "hid553_03H_SetKeyboardoption", 0x03,
    {P::byte("byte1", 1), P::byte("byte2", 2), P::byte("byte3", 3), P::byte("byte4", 4)});
// Block byte 1 stays 0: the values start at byte 2.
const CommandRow kSetGunData = CommandRow::quick(
    "hid553_04H_SetGunData", 0x04, {P::byte("byte1", 2), P::byte("byte2", 3), P::byte("byte3", 4), P::byte("byte4", 5)});
const CommandRow kSetCurrentDpi = CommandRow::send("hid553_0BH_SetCurrentDPI", 0x0B, {P::byte("stage", 1)});
const CommandRow kSetFixLedColour = CommandRow::send("hid553_0CH_SetFixLEDColor", 0x0C, {P::bytes("src3", 3, 1)});
const CommandRow kSetRgbLedEffect = CommandRow::send(
    "hid553_0DH_SetRGBLedEffect", 0x0D, {P::byte("effect", 1), P::byte("option1", 2), P::byte("option2", 3)});
// Type 2 carries a single colour; every other type one colour per stage.
const CommandRow kSetLed8StageColour =
    CommandRow::send("hid553_10H_SetLED8StageColor", 0x10, {P::byte("type", 1), P::data("src24", 24)})
        .withData(24, 2)
        .withShortData(0, 2, 4);
const CommandRow kSetDpiSet =
    CommandRow::send("hid553_11H_SetDPISet", 0x11, {P::byte("dpiStage", 1), P::data("src8", 8)}).withData(8, 2);
const CommandRow kSetKeyMatrix =
    CommandRow::send("hid553_12H_SetKeyMatrix", 0x12, {P::data("src64", kKeyMatrixBytes), P::byte("indexAddOne", 1)})
        .withData(kKeyMatrixBytes, 2)
        .withFixedByte(3, 0x08);
const CommandRow kSetMacroKey =
    CommandRow::send("hid553_13H_SetMacroKey", 0x13, {P::byte("macroId", 1), P::data("src128", kBlockBytes)})
        .withData(kBlockBytes, 2);
// Query rows read their values back from the reply at the given positions.
const CommandRow kGetKeyOptions = CommandRow::query(
    "hid553_83H_GetKeyboardoption", 0x83,
    {P::reply("byte1", 1), P::reply("byte2", 2), P::reply("byte3", 3), P::reply("byte4", 4)});
const CommandRow kGetCurrentDpi =
    CommandRow::query("hid553_8BH_GetCurrentDPI", 0x8B, {P::reply("byte1", 1)}).failingAs("cmd Failed 8BH");

// The mouse reports stage changes on its event interface while bit 0x40 of the fourth key-option
// byte is set.
constexpr int kStageReportByte = 3;
constexpr uchar kStageReportBit = 0x40;

// e3 names the 0-based matrix the button switches to next: 1 <-> 2, 1 -> 2 -> 3 -> 1, ...
void linkRecoilButton(KeyMatrixEncoder::GunMatrices &gun, int position, int guns)
{
    // Row guns - 1, column m: the matrix that matrix m switches to next.
    static const uchar next[3][4] = {{1, 0, 0, 0}, {1, 2, 0, 0}, {1, 2, 3, 0}};
    for (int m = 0; m < 4; ++m) {
        // Each button has a four-byte entry, so position 5 is bytes 20 to 23 of every matrix;
        // position must keep the entry inside the matrix.
        uchar *e = gun.matrices[size_t(m)].data() + 4 * position;
        // With 2 guns, matrix 0 points to 1, 1 to 2, and 2 back to 0; with a gun count outside 1
        // to 3, e[3] keeps its value, though e[2] and e[1] are still set.
        if (guns >= 1 && guns <= 3)
            e[3] = next[guns - 1][m];
        e[2] = 1;
        e[1] = 0;
    }
}

} // namespace

// This family's entry layout for KeyMatrixEncoder, with linkRecoilButton as the hook that links
// the recoil button across the matrices.
const KeyMatrixEncoder::Layout Driver553::kKeyLayout = {{0x07, 0x00, 0x04, 0x01}, linkRecoilButton};

const CommandTable &Driver553::table()
{
    // Built once on the first call; the last entry ties the key-option read and write rows to the
    // stage-report byte and bit above.
    static const CommandTable commands{
        "553",
        {&kSetReportRate, &kSetCurrentKeyMatrix, &kSetKeyOptions, &kSetGunData, &kSetCurrentDpi, &kSetFixLedColour,
         &kSetRgbLedEffect, &kSetLed8StageColour, &kSetDpiSet, &kSetKeyMatrix, &kSetMacroKey, &kGetKeyOptions,
         &kGetCurrentDpi},
        {&kGetKeyOptions, &kSetKeyOptions, kStageReportByte, kStageReportBit},
    };
    return commands;
}

Driver553::Driver553(const DeviceCaps &caps, Hid_Thread &hid)
    : ProtocolDriver(hid)
    , m_caps(caps)
{
}

bool Driver553::sendKeyMatrix(KeyMatrix &matrix, uchar index)
{
    // index is sent as given, in the position named indexAddOne.
    return send(kSetKeyMatrix, {dataBlock(matrix.data(), kKeyMatrixBytes), byteArg(index)});
}

bool Driver553::switchKeyMatrix(int indexNo)
{
    // indexNo counts from 1, so indexNo 3 sends 2.
    return send(kSetCurrentKeyMatrix, {byteArg(uchar(indexNo - 1))});
}

SendResult Driver553::prepareRecoilMatrices(const KeyMatrixEncoder::GunMatrices &)
{
    // This family needs no preparation of recoil matrices, so the call always succeeds.
    return SendResult::done();
}

bool Driver553::switchToFirstRecoilMatrix()
{
    // Here the mouse is told 1, where a plain switch to matrix 1 tells it 0.
    return send(kSetCurrentKeyMatrix, {byteArg(1)});
}

SendResult Driver553::setDpi(const DpiEncoder::Codes &codes, int dpiCount, const QString &)
{
    // DpiEncoder disables the stage codes past dpiCount before sending, so with dpiCount 3 stages
    // 4 to 8 go out disabled; sensorType plays no part in this family.
    auto sent = DpiEncoder::disableBeyond(codes.codes, dpiCount);
    return SendResult::step(send(kSetDpiSet, {byteArg(uchar(dpiCount)), dataBlock(sent.data(), int(sent.size()))}),
                            QStringLiteral("DPI stages"));
}

bool Driver553::setCurrentDpi(uchar stage)
{
    return send(kSetCurrentDpi, {byteArg(stage)});
}

int Driver553::currentDpi()
{
    // One empty slot that the query fills with the reply; a failed query gives 0, which
    // mouseGetCurrentDPI reads as unknown.
    CommandArgs stage{QByteArray()};
    return m_run.run(kGetCurrentDpi, stage) ? uchar(stage.at(0).at(0)) : 0;
}

bool Driver553::setReportRate(uchar rate)
{
    return send(kSetReportRate, {byteArg(rate)});
}

SendResult Driver553::setLightingEffect(const LightingEncoder::Values &values)
{
    // Of the single-colour mice only the variant takes a third value of its own.
    const uchar third = m_caps.isColorful || m_caps.is55328 ? values.third : kSingleColourSpeed;
    return SendResult::step(send(kSetRgbLedEffect, {byteArg(values.mode), byteArg(values.level), byteArg(third)}),
                            QStringLiteral("lighting effect"));
}

SendResult Driver553::setColours(uchar type, const std::array<uchar, 24> &colours)
{
    const QByteArray table = dataBlock(colours.data(), int(colours.size()));
    if (!m_caps.is55328) {
        // This controller takes the colour table reliably only when it comes twice.
        for (int copy = 1; copy <= 2; ++copy) {
            // The first refused copy ends the call, and its number goes into the message.
            if (!send(kSetLed8StageColour, {byteArg(type), table}))
                return SendResult::failed(QStringLiteral("colour table %1 of 2 not taken").arg(copy));
        }
        return SendResult::done();
    }
    // On the 55328 variant, a table with any of its last three bytes set goes out whole as type 0;
    // otherwise only its first three bytes go out as one fixed colour.
    if (colours[21] || colours[22] || colours[23])
        return SendResult::step(send(kSetLed8StageColour, {byteArg(0), table}), QStringLiteral("colour table"));
    return SendResult::step(send(kSetFixLedColour, {table.left(3)}), QStringLiteral("fixed colour"));
}

bool Driver553::sendMacro(uchar macroNumber, uchar *block)
{
    // block must hold at least kBlockBytes bytes, and all of them are sent.
    return send(kSetMacroKey, {byteArg(macroNumber), dataBlock(block, kBlockBytes)});
}

SendResult Driver553::sendRecoil(int gun, uchar times, uchar x, int y)
{
    // Without the options the direction of y is unknown, and a guess would pull the wrong way.
    const std::optional<std::array<uchar, 4>> options = keyOptions();
    if (!options)
        return SendResult::failed(QStringLiteral("key options not read; recoil values of gun %1 not sent").arg(gun));
    // A non-zero third key-option byte reverses the vertical direction.
    if ((*options)[2])
        y = -y;
    // gun counts from 1 and goes out as gun - 1; y goes out as a two's-complement byte, so -5 is
    // sent as 251.
    return SendResult::step(send(kSetGunData, {byteArg(times), byteArg(x), byteArg(uchar(y)), byteArg(uchar(gun - 1))}),
                            QStringLiteral("recoil values of gun %1").arg(gun));
}

SendResult Driver553::setKeyOptions(const std::array<uchar, 4> &options)
{
    return SendResult::step(send(kSetKeyOptions, {byteArg(options[0]), byteArg(options[1]), byteArg(options[2]),
                                                  byteArg(options[3])}),
                            QStringLiteral("key options"));
}

std::optional<std::array<uchar, 4>> Driver553::keyOptions()
{
    CommandArgs options(4);
    // Four reply slots of one byte each; when the mouse does not answer the result is nullopt,
    // which sendRecoil refuses and GetKeyboardoption turns into zeros.
    if (!m_run.run(kGetKeyOptions, options))
        return std::nullopt;
    return std::array<uchar, 4>{uchar(options.at(0).at(0)), uchar(options.at(1).at(0)), uchar(options.at(2).at(0)),
                                uchar(options.at(3).at(0))};
}

SendResult Driver553::sendProfileImage(uint)
{
    // lacks reports that this family has no profile images; nothing is sent.
    return lacks(QStringLiteral("profile images"));
}

SendResult Driver553::readProfileImage(uint)
{
    return lacks(QStringLiteral("profile images"));
}

int Driver553::currentProfile()
{
    // The mouse keeps no profiles of its own: which one is current is the settings' business.
    return 0;
}
