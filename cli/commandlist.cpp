// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommand.h"

// This concatenation order fixes the order of the help's command lines and which summary slot each
// command reads. Reordering it shifts the translated summaries.
QList<CliCommand> allCommands()
{
    QList<CliCommand> commands;
    commands += deviceCommands();
    commands += operationCommands();
    commands += storeCommands();
    commands += linkCommands();
    return commands;
}

const CliCommand &helpCommand()
{
    // A function-local static gives every caller the same object. Its run is null because main
    // answers "help" itself before any command runs.
    static const CliCommand help{QStringLiteral("help"), QStringLiteral("[COMMAND]"),
                                 QStringLiteral("the options and the commands, or the arguments of one command"), nullptr};
    return help;
}
