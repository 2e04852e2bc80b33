// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandrow.h"

class Hid_Thread;

// Runs the rows of any family on the link: frames a row and its values into a device command,
// repeats it over the profiles where the row says so, and hands the out values back.
class CommandRunner
{
public:
    explicit CommandRunner(Hid_Thread &hid)
        : m_hid(hid)
    {
    }

    // Whether the mouse took the command (every repetition of it). args holds one value per
    // parameter of the row (out values may be left empty); on success the out values are filled
    // in, otherwise args stays as it was. Values that do not fit the row send nothing.
    bool run(const CommandRow &row, CommandArgs &args);

    // The command for row and values that fit it, for profile when the row goes to each profile.
    static DeviceCommand frame(const CommandRow &row, const CommandArgs &args, uchar profile = 0);
    // The values fit the row: one per parameter, none of those sent longer than its parameter,
    // and every byte that is sent given.
    static bool fits(const CommandRow &row, const CommandArgs &args, QString *why);

private:
    bool runOnce(const CommandRow &row, CommandArgs &args, uchar profile);

    Hid_Thread &m_hid;
};
