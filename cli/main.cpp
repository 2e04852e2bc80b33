// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommand.h"
#include "clicontext.h"

#include "buildinfo.h"
#include "logrules.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>

namespace {

QList<CliCommand> allCommands()
{
    QList<CliCommand> commands;
    commands += deviceCommands();
    commands += operationCommands();
    commands += storeCommands();
    commands += linkCommands();
    return commands;
}

// "help" is handled before the commands run, but has a help of its own like every command.
const CliCommand kHelp{QStringLiteral("help"), QStringLiteral("[COMMAND]"),
                       QStringLiteral("the options and the commands, or the arguments of one command"), nullptr};

const CliCommand *findCommand(const QList<CliCommand> &commands, const QString &name)
{
    if (name == kHelp.name)
        return &kHelp;
    const auto it = std::find_if(commands.cbegin(), commands.cend(), [&](const CliCommand &c) { return c.name == name; });
    return it == commands.cend() ? nullptr : &*it;
}

// The options, then one line per command: its name in a column as wide as the longest name.
QString helpText(const QCommandLineParser &parser, const QList<CliCommand> &commands)
{
    qsizetype width = 0;
    for (const CliCommand &command : commands)
        width = std::max(width, command.name.size());
    QString text = parser.helpText();
    // The usage line names the program as it was started; the help names it as users type it.
    text.replace(0, text.indexOf(QLatin1String(" [options]")), QStringLiteral("Usage: ospractl"));
    text += QStringLiteral("\nCommands:\n");
    for (const CliCommand &command : commands)
        text += QStringLiteral("  %1  %2\n").arg(command.name.leftJustified(width), command.summary);
    text += QStringLiteral("\n'ospractl help COMMAND' shows the arguments of one command.\n");
    return text;
}

QString commandHelp(const CliCommand &command)
{
    QString synopsis = command.name;
    if (!command.synopsis.isEmpty())
        synopsis += QLatin1Char(' ') + command.synopsis;
    return QStringLiteral("Usage: ospractl [options] %1\n\n%2\n").arg(synopsis, command.summary);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ospra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OSPRA_VERSION));

    CliContext cx;
    const QList<CliCommand> commands = allCommands();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reads and changes the settings of the BRENTAL OSPRA MOUSE Q880 "
                                                    "and sends them to it."));
    // Everything after the command name belongs to the command (raw --data, set --force, ...).
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Keep the settings in DIR."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption emulate(QStringLiteral("emulate"),
                                     QStringLiteral("Work on a virtual mouse, 553 or 560 with faults staged "
                                                    "(see ospractl(1))."),
                                     QStringLiteral("MODEL"));
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   QStringLiteral("Write every HID transfer to FILE (- for standard output)."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Reading commands print one JSON document (see ospractl(1))."));
    const QCommandLineOption verbose({QStringLiteral("v"), QStringLiteral("verbose")},
                                     QStringLiteral("Also print the debug lines of every step."));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("Print no warnings; only a command that is not done says why."));
    parser.addOptions({help, version, dataDir, emulate, trace, json, verbose, quiet});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do (below)."),
                                 QStringLiteral("COMMAND [ARGUMENTS]"));

    if (!parser.parse(app.arguments()))
        return cx.fail(QStringLiteral("%1 (see ospractl --help)").arg(parser.errorText()));
    if (parser.isSet(verbose) && parser.isSet(quiet))
        return cx.fail(QStringLiteral("--verbose and --quiet do not go together"));
    cx.quiet = parser.isSet(quiet);
    LogRules::apply(parser.isSet(verbose) ? LogRules::Level::Verbose
                    : cx.quiet            ? LogRules::Level::Quiet
                                          : LogRules::Level::Normal);
    if (parser.isSet(help)) {
        cx.out << helpText(parser, commands) << Qt::flush;
        return 0;
    }
    if (parser.isSet(version)) {
        cx.out << "ospractl " << OSPRA_VERSION << Qt::endl;
        return 0;
    }
    QStringList args = parser.positionalArguments();
    if (args.isEmpty()) {
        cx.err << helpText(parser, commands) << Qt::flush;
        return 2;
    }

    const QString name = args.takeFirst();
    if (name == QLatin1String("help")) {
        if (args.isEmpty()) {
            cx.out << helpText(parser, commands) << Qt::flush;
            return 0;
        }
        const CliCommand *command = findCommand(commands, args.first());
        if (args.size() > 1 || !command)
            return cx.fail(QStringLiteral("no command '%1' (see ospractl --help)").arg(args.join(QLatin1Char(' '))));
        cx.out << commandHelp(*command) << Qt::flush;
        return 0;
    }
    const CliCommand *command = findCommand(commands, name);
    if (!command)
        return cx.fail(QStringLiteral("unknown command '%1' (see ospractl --help)").arg(name));
    if (args == QStringList{QStringLiteral("--help")}) {
        cx.out << commandHelp(*command) << Qt::flush;
        return 0;
    }
    cx.json = parser.isSet(json);
    if (const int status = cx.setUp(parser.value(dataDir), parser.value(emulate), parser.value(trace),
                                    QCoreApplication::applicationDirPath()))
        return status;
    const int status = command->run(cx, args);
    return status == 0 && cx.startFailed ? 1 : status;
}
