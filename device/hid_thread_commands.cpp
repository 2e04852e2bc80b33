// SPDX-License-Identifier: GPL-3.0-or-later
#include "hid_thread.h"

#include "devicecommand.h"
#include "deviceview.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCommand, "ospra.command")

namespace {
constexpr int kKeyMatrixBytes = 64;
constexpr int kBlockBytes = 128;
}

bool Hid_Thread::issue(const DeviceCommand &command, std::initializer_list<uchar *> replies, uchar *readBack)
{
    const bool held = beginOperation();
    const bool done = held && transfer(command, replies, readBack);
    endOperation();
    if (!held)
        qCDebug(lcCommand).noquote() << command.failure;
    return done;
}

bool Hid_Thread::transfer(const DeviceCommand &command, std::initializer_list<uchar *> replies, uchar *readBack)
{
    if (!waitHidFree()) {
        qCDebug(lcCommand).noquote() << command.failure;
        return false;
    }
    const std::array<uchar, 8> block = command.block();
    m_commandReport[0] = 0x00;
    std::copy(block.begin(), block.end(), m_commandReport + 1);

    if (command.transfer != DeviceCommand::Transfer::Query) {
        std::copy(command.data.cbegin(), command.data.cend(), m_dataArea);
        const bool settle = command.transfer == DeviceCommand::Transfer::Settle;
        const bool sent = sendReport(int(command.data.size()), settle);
        if (!settle)
            waitAfterTransfer(kQuickCommandGapMs);
        return sent;
    }

    m_replyReport[0] = 0x00;
    if (!queryReport(command.readLength))
        return false;
    int position = 2;
    for (uchar *out : replies) {
        if (out)
            *out = m_replyReport[position];
        ++position;
    }
    if (readBack)
        std::copy(m_dataArea, m_dataArea + command.readLength, readBack);
    return true;
}

bool Hid_Thread::sendToProfiles(uchar code, uchar value)
{
    for (uchar profile = 1; profile <= 4; ++profile) {
        if (!issue(DeviceCommand::send(code, {profile, value}))) {
            qCDebug(lcCommand) << "profile" << profile << "did not take command" << Qt::hex << code
                               << "- the later profiles are not sent";
            return false;
        }
        if (m_caps.isGun)
            break;
    }
    return true;
}

bool Hid_Thread::hid553_01H_SetReportRate(uchar rate)
{
    return issue(DeviceCommand::send(0x01, {rate}));
}

bool Hid_Thread::hid553_02H_SetCurrentKeyMatrix(uchar currentKeyMatrix)
{
    return issue(DeviceCommand::send(0x02, {currentKeyMatrix}));
}

bool Hid_Thread::hid553_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    return issue(DeviceCommand::quick(0x03, {byte1, byte2, byte3, byte4}));
}

bool Hid_Thread::hid553_04H_SetGunData(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    return issue(DeviceCommand::quick(0x04, {0, byte1, byte2, byte3, byte4}));
}

bool Hid_Thread::hid553_0BH_SetCurrentDPI(uchar stage)
{
    return issue(DeviceCommand::send(0x0B, {stage}));
}

bool Hid_Thread::hid553_0CH_SetFixLEDColor(uchar *src3)
{
    return issue(DeviceCommand::send(0x0C, {src3[0], src3[1], src3[2]}));
}

bool Hid_Thread::hid553_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2)
{
    return issue(DeviceCommand::send(0x0D, {effect, option1, option2}));
}

bool Hid_Thread::hid553_10H_SetLED8StageColor(uchar type, uchar *src24)
{
    // Type 2 carries a single colour; every other type one colour per stage.
    const uchar length = type == 2 ? 4 : 24;
    return issue(DeviceCommand::send(0x10, {type, length}, dataBlock(src24, length)));
}

bool Hid_Thread::hid553_11H_SetDPISet(uchar dpiStage, uchar *src8)
{
    return issue(DeviceCommand::send(0x11, {dpiStage, 0x08}, dataBlock(src8, 8)));
}

bool Hid_Thread::hid553_12H_SetKeyMatrix(uchar *src64, uchar indexAddOne)
{
    return issue(DeviceCommand::send(0x12, {indexAddOne, kKeyMatrixBytes, 0x08}, dataBlock(src64, kKeyMatrixBytes)));
}

bool Hid_Thread::hid553_13H_SetMacroKey(uchar macroId, uchar *src128)
{
    return issue(DeviceCommand::send(0x13, {macroId, kBlockBytes}, dataBlock(src128, kBlockBytes)));
}

bool Hid_Thread::hid553_83H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3, uchar &byte4)
{
    return issue(DeviceCommand::query(0x83), {&byte1, &byte2, &byte3, &byte4});
}

bool Hid_Thread::hid553_8BH_GetCurrentDPI(uchar &byte1)
{
    return issue(DeviceCommand::query(0x8B).failingAs(QStringLiteral("cmd Failed 8BH")), {&byte1});
}

bool Hid_Thread::hid560_01H_SetKeyboardoption(uchar byte1, uchar byte2)
{
    return issue(DeviceCommand::quick(0x01, {byte1, byte2}));
}

bool Hid_Thread::hid560_02H_SetCurrentProfile(uchar profile)
{
    return issue(DeviceCommand::quick(0x02, {profile}));
}

bool Hid_Thread::hid560_03H_SetReportRate(uchar rate)
{
    return sendToProfiles(0x03, rate);
}

bool Hid_Thread::hid560_04H_SetCurrentDPI(uchar stage)
{
    return sendToProfiles(0x04, stage);
}

bool Hid_Thread::hid560_0CH_setProfile(uchar *src128, uchar profileData)
{
    return issue(DeviceCommand::send(0x0C, {profileData, kBlockBytes}, dataBlock(src128, kBlockBytes)));
}

bool Hid_Thread::hid560_0DH_SetKeyMatrix(uchar *src64, uchar indexAddOne)
{
    // The 560 controller takes key matrices in 128-byte blocks; the second half is unused.
    const QByteArray block = dataBlock(src64, kKeyMatrixBytes) + QByteArray(kBlockBytes - kKeyMatrixBytes, '\0');
    return issue(DeviceCommand::send(0x0D, {indexAddOne, kBlockBytes}, block));
}

bool Hid_Thread::hid560_0FH_SetMacroKey(uchar macroId, uchar *src128)
{
    return issue(DeviceCommand::send(0x0F, {macroId, kBlockBytes}, dataBlock(src128, kBlockBytes)));
}

bool Hid_Thread::hid560_81H_GetKeyboardoption(uchar &byte1, uchar &byte2)
{
    return issue(DeviceCommand::query(0x81), {&byte1, &byte2});
}

bool Hid_Thread::hid560_82H_GetCurrentProfile(uchar &byte1)
{
    return issue(DeviceCommand::query(0x82), {&byte1});
}

bool Hid_Thread::hid560_84H_GetCurrentDPI(uchar &byte1, uchar &byte2)
{
    // The only getter that sends an out value: byte1 names the profile whose stage is asked for.
    return issue(DeviceCommand::query(0x84, {byte1}), {&byte1, &byte2});
}

bool Hid_Thread::hid560_8CH_readProfile(uchar *src128, uchar profileNo)
{
    return issue(DeviceCommand::query(0x8C, {profileNo}, kBlockBytes).failingAs(QStringLiteral("cmd Failed 8c")), {},
          src128);
}
