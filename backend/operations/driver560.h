// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocoldriver.h"

// The 560 family: most settings live in 128-byte profile images (0 the device-wide values, 1 ... 4
// the profiles) that are patched and written back whole; a mouse with the recoil functions takes
// every profile image, others only the first.
class Driver560 : public ProtocolDriver
{
public:
    static const KeyMatrixEncoder::Layout kKeyLayout;

    Driver560(const DeviceCaps &caps, Hid_Thread &hid, ProfileImages &images);

    // The family's commands, one row each under its documented name.
    static const CommandTable &table();

    DeviceFamily family() const override { return DeviceFamily::F560; }
    uint imagesToLoad() const override;
    SendResult selectFirstProfile() override;

    const KeyMatrixEncoder::Layout &keyLayout() const override { return kKeyLayout; }
    bool sendKeyMatrix(KeyMatrix &matrix, uchar index) override;
    bool switchKeyMatrix(int indexNo) override;
    SendResult prepareRecoilMatrices(const KeyMatrixEncoder::GunMatrices &gun) override;
    bool switchToFirstRecoilMatrix() override;

    SendResult setDpi(const DpiEncoder::Codes &codes, int dpiCount, const QString &sensorType) override;
    bool setCurrentDpi(uchar stage) override;
    int currentDpi() override;
    bool setReportRate(uchar rate) override;

    SendResult setLightingEffect(const LightingEncoder::Values &values) override;
    SendResult setColours(uchar type, const std::array<uchar, 24> &colours) override;

    SendResult setKeyOptions(const std::array<uchar, 4> &options) override;
    std::optional<std::array<uchar, 4>> keyOptions() override;
    SendResult sendProfileImage(uint n) override;
    SendResult readProfileImage(uint n) override;
    int currentProfile() override;

    bool sendMacro(uchar macroNumber, uchar *block) override;
    SendResult sendRecoil(int gun, uchar times, uchar x, int y) override;

private:
    // Profile images 1 ... 4 on a recoil mouse, image 1 alone otherwise; stops at the first not taken.
    SendResult sendProfileImages();
    // Profile image n as the operations hold it.
    bool writeImage(uint n);

    const DeviceCaps &m_caps;
    ProfileImages &m_images;
};
