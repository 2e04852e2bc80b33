// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

class CliContext;
class DataFiles;

// One ospractl command: its name, the arguments it takes and a one-line summary for the help text,
// and what it does with the arguments that follow its name. Returns the exit status.
struct CliCommand
{
    QString name;
    QString synopsis;
    QString summary;
    int (*run)(CliContext &context, const QStringList &args);
};

// Each file of commands contributes its list; allCommands() joins them.
QList<CliCommand> allCommands();
// "help" is handled before the commands run, but has a help of its own like every command.
const CliCommand &helpCommand();
QList<CliCommand> deviceCommands();
QList<CliCommand> storeCommands();
QList<CliCommand> linkCommands();
QList<CliCommand> operationCommands();
// The device uploads of the macro and gun commands: "macro send NAME SLOT", "gun send SLOT", and
// the profile switch "profile switch N".
int macroSend(CliContext &context, const QStringList &args);
int gunSend(CliContext &context, const QStringList &args);
int profileSwitch(CliContext &context, const QStringList &args);
// Whether the profile page lists profile index.
bool isListedProfile(DataFiles &data, int index);
