// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandrunner.h"
#include "hid_thread.h"
#include "protocoldriver.h"

// The row of either family's table called name, or null.
inline const CommandRow *rowNamed(const QString &name)
{
    for (const CommandTable *table : ProtocolDriver::allCommands()) {
        if (const CommandRow *row = table->find(name))
            return row;
    }
    return nullptr;
}

// Runs the row called name on hid with args (out values filled in); false when the mouse did not
// take it or there is no such row.
inline bool runRow(Hid_Thread &hid, const QString &name, CommandArgs &args)
{
    const CommandRow *row = rowNamed(name);
    return row && CommandRunner(hid).run(*row, args);
}

inline bool runRow(Hid_Thread &hid, const QString &name, CommandArgs &&args = {})
{
    return runRow(hid, name, args);
}
