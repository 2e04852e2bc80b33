// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandrow.h"
#include "devicecaps.h"
#include "keymatrixencoder.h"
#include "commandrunner.h"
#include "sendresult.h"

#include <array>
#include <memory>
#include <optional>

class Hid_Thread;
class ProfileImages;
namespace DpiEncoder {
struct Codes;
}
namespace LightingEncoder {
struct Values;
}

// The commands, image layouts and upload orders of one command family. The device operations
// encode what the pages chose and hand it to the driver of the mouse's family, which knows which
// commands carry it and in what order they go. A driver reads the recoil and lighting flags from
// the link's caps whenever it sends, so it follows a new device check of the same family.
class ProtocolDriver
{
public:
    virtual ~ProtocolDriver() = default;

    // The driver of the family caps names, sending on hid; images are the 560 family's profile
    // images, which its driver patches and writes back.
    static std::unique_ptr<ProtocolDriver> create(const DeviceCaps &caps, Hid_Thread &hid, ProfileImages &images);

    // The command table of family: its rows under their documented names and the key-option bit
    // that makes the mouse report stage changes.
    static const CommandTable &commandsOf(DeviceFamily family);
    // Every family's table, for naming the commands of all of them.
    static std::array<const CommandTable *, 2> allCommands();

    virtual DeviceFamily family() const = 0;
    const CommandTable &commands() const { return commandsOf(family()); }
    // Runs a row of this family's table by name. Fails without sending when the row is another
    // family's (naming both families) or no row at all, or when the values do not fit it; args
    // as CommandRunner::run takes them.
    SendResult runRow(const QString &name, CommandArgs &args);
    // Puts a newly found mouse on its first profile where the family has profiles to choose.
    virtual SendResult selectFirstProfile() = 0;
    // How many profile images, from image 0 on, must be read from a newly found mouse before the
    // operations may patch and write them back; 0 when the family keeps no images.
    virtual uint imagesToLoad() const = 0;

    // Key matrices.
    virtual const KeyMatrixEncoder::Layout &keyLayout() const = 0;
    virtual bool sendKeyMatrix(KeyMatrix &matrix, uchar index) = 0;
    // Makes matrix indexNo (1 ... 4) the current one.
    virtual bool switchKeyMatrix(int indexNo) = 0;
    // Sends what must be in place before the four recoil matrices arrive.
    virtual SendResult prepareRecoilMatrices(const KeyMatrixEncoder::GunMatrices &gun) = 0;
    // Makes the first recoil matrix current once all four are sent.
    virtual bool switchToFirstRecoilMatrix() = 0;

    // DPI and report rate.
    virtual SendResult setDpi(const DpiEncoder::Codes &codes, int dpiCount, const QString &sensorType) = 0;
    virtual bool setCurrentDpi(uchar stage) = 0;
    // The stage the mouse reports; 0 when it did not answer.
    virtual int currentDpi() = 0;
    virtual bool setReportRate(uchar rate) = 0;

    // Lighting: the effect values for the mouse's lighting hardware, and the eight colours.
    virtual SendResult setLightingEffect(const LightingEncoder::Values &values) = 0;
    virtual SendResult setColours(uchar type, const std::array<uchar, 24> &colours) = 0;

    // The four key-option bytes; only the 553 family keeps them in this form.
    virtual SendResult setKeyOptions(const std::array<uchar, 4> &options) = 0;
    virtual std::optional<std::array<uchar, 4>> keyOptions() = 0;

    // Profile image n (0 ... 4) written from or read into images, and the mouse's current profile
    // (0 when not known); only the 560 family keeps profiles on the mouse.
    virtual SendResult sendProfileImage(uint n) = 0;
    virtual SendResult readProfileImage(uint n) = 0;
    virtual int currentProfile() = 0;

    // Macro block (128 bytes) into device macro macroNumber (1 ... 12).
    virtual bool sendMacro(uchar macroNumber, uchar *block) = 0;
    // The recoil values of gun 1 ... 3; y as the page gives it.
    virtual SendResult sendRecoil(int gun, uchar times, uchar x, int y) = 0;

protected:
    explicit ProtocolDriver(Hid_Thread &hid)
        : m_run(hid)
    {
    }
    // Sends row with the given values; for rows that carry no out value.
    bool send(const CommandRow &row, CommandArgs args) { return m_run.run(row, args); }
    // What a family without the thing asked for answers: "the 553 family has no profile images".
    SendResult lacks(const QString &what) const;

    CommandRunner m_run;
};
