// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the programs say on standard error through their ospra.* logging categories. QT_LOGGING_RULES
// (and QT_LOGGING_CONF) still decide over these rules: Qt reads them afterwards.
namespace LogRules {

enum class Level {
    Quiet,   // nothing: a command's own refusal is printed by the command
    Normal,  // warnings and critical messages
    Verbose, // every message, debug and info included
};

void apply(Level level);

} // namespace LogRules
