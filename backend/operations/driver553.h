// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocoldriver.h"

// The 553 family: every setting has a command of its own, sent directly.
class Driver553 : public ProtocolDriver
{
public:
    // The entry layout and recoil hook that this family hands to KeyMatrixEncoder.
    static const KeyMatrixEncoder::Layout kKeyLayout;

    // caps is kept by reference, so it must outlive the driver, and its values are read again at
    // each send.
    Driver553(const DeviceCaps &caps, Hid_Thread &hid);

    // The family's commands, one row each under its documented name.
    static const CommandTable &table();

    DeviceFamily family() const override { return DeviceFamily::F553; }
    // The mouse has no profile images, so a newly found mouse needs none read before its settings
    // are patched.
    uint imagesToLoad() const override { return 0; }
    // There is no profile to select, so the call succeeds without sending a command.
    SendResult selectFirstProfile() override { return SendResult::done(); }

    const KeyMatrixEncoder::Layout &keyLayout() const override { return kKeyLayout; }
    bool sendKeyMatrix(KeyMatrix &matrix, uchar index) override;
    // indexNo counts from 1.
    bool switchKeyMatrix(int indexNo) override;
    SendResult prepareRecoilMatrices(const KeyMatrixEncoder::GunMatrices &gun) override;
    bool switchToFirstRecoilMatrix() override;

    SendResult setDpi(const DpiEncoder::Codes &codes, int dpiCount, const QString &sensorType) override;
    bool setCurrentDpi(uchar stage) override;
    // Gives 0 when the mouse does not answer.
    int currentDpi() override;
    bool setReportRate(uchar rate) override;

    SendResult setLightingEffect(const LightingEncoder::Values &values) override;
    SendResult setColours(uchar type, const std::array<uchar, 24> &colours) override;

    SendResult setKeyOptions(const std::array<uchar, 4> &options) override;
    // nullopt when the mouse does not answer.
    std::optional<std::array<uchar, 4>> keyOptions() override;
    SendResult sendProfileImage(uint n) override;
    SendResult readProfileImage(uint n) override;
    int currentProfile() override;

    bool sendMacro(uchar macroNumber, uchar *block) override;
    SendResult sendRecoil(int gun, uchar times, uchar x, int y) override;

private:
    // isColorful and is55328 are read from it when lighting and colours are sent.
    const DeviceCaps &m_caps;
};
