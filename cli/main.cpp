// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommand.h"
#include "clicontext.h"
#include "clitexts.h"

#include "buildinfo.h"
#include "logrules.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>

namespace {

const CliCommand *findCommand(const QList<CliCommand> &commands, const QString &name)
{
    // help is not in allCommands(), so it is matched first. Other results point into commands,
    // which must outlive the pointer.
    if (name == helpCommand().name)
        return &helpCommand();
    const auto it = std::find_if(commands.cbegin(), commands.cend(), [&](const CliCommand &c) { return c.name == name; });
    return it == commands.cend() ? nullptr : &*it;
}

// The options, then one line per command: its name in a column as wide as the longest name.
QString helpText(const QCommandLineParser &parser, const QList<CliCommand> &commands, const QStringList &texts)
{
    qsizetype width = 0;
    // Only the passed commands set the width; help is not among them and gets no line.
    for (const CliCommand &command : commands)
        width = std::max(width, command.name.size());
    QString text = parser.helpText();
    // The usage line names the program as it was started; the help names it as users type it.
    text.replace(0, text.indexOf(QLatin1String(" [options]")), CliTexts::filled(texts, CliTexts::Usage, QStringLiteral("ospractl")));
    text += QLatin1Char('\n') + texts.value(CliTexts::CommandsHeading) + QLatin1Char('\n');
    for (const CliCommand &command : commands)
        text += QStringLiteral("  %1  %2\n").arg(command.name.leftJustified(width), CliTexts::summary(texts, command));
    text += QLatin1Char('\n') + texts.value(CliTexts::HelpOfOneCommand) + QLatin1Char('\n');
    return text;
}

QString commandHelp(const CliCommand &command, const QStringList &texts)
{
    QString synopsis = QStringLiteral("ospractl [options] ") + command.name;
    if (!command.synopsis.isEmpty())
        synopsis += QLatin1Char(' ') + command.synopsis;
    // The usage line is followed by a blank line and the command's summary in the session's
    // language.
    return CliTexts::filled(texts, CliTexts::Usage, synopsis) + QStringLiteral("\n\n%1\n").arg(CliTexts::summary(texts, command));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ospra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OSPRA_VERSION));

    CliContext cx;
    const QList<CliCommand> commands = allCommands();
    // The texts are loaded before the parser is built, so option descriptions and the parser's own
    // words are already translated.
    const QStringList texts = CliTexts::forSession(QCoreApplication::applicationDirPath());
    CliTexts::ParserWords parserWords(texts);
    // parserWords lives to the end of main, so the installed translator stays valid for every call
    // that translates.
    QCoreApplication::installTranslator(&parserWords);

    QCommandLineParser parser;
    parser.setApplicationDescription(texts.value(CliTexts::Description));
    // Everything after the command name belongs to the command (raw --data, set --force, ...).
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, texts.value(CliTexts::HelpOption));
    const QCommandLineOption version(QStringLiteral("version"), texts.value(CliTexts::VersionOption));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), texts.value(CliTexts::DataDirOption),
                                     QStringLiteral("DIR"));
    const QCommandLineOption emulate(QStringLiteral("emulate"),
                                     texts.value(CliTexts::EmulateOption),
                                     QStringLiteral("MODEL"));
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   texts.value(CliTexts::TraceOption),
                                   QStringLiteral("FILE"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  texts.value(CliTexts::JsonOption));
    const QCommandLineOption verbose({QStringLiteral("v"), QStringLiteral("verbose")},
                                     texts.value(CliTexts::VerboseOption));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   texts.value(CliTexts::QuietOption));
    parser.addOptions({help, version, dataDir, emulate, trace, json, verbose, quiet});
    parser.addPositionalArgument(QStringLiteral("command"), texts.value(CliTexts::CommandArgument),
                                 QStringLiteral("COMMAND [ARGUMENTS]"));

    // parse() rather than process() keeps errors, --help and --version in this code, so errors
    // read through the translated SeeHelp text.
    if (!parser.parse(app.arguments()))
        return cx.fail(CliTexts::filled(texts, CliTexts::SeeHelp, parser.errorText()));
    if (parser.isSet(verbose) && parser.isSet(quiet))
        return cx.fail(texts.value(CliTexts::VerboseAndQuiet));
    cx.quiet = parser.isSet(quiet);
    // Verbose wins over Normal. Quiet applies only when verbose is unset, and both together were
    // already refused.
    LogRules::apply(parser.isSet(verbose) ? LogRules::Level::Verbose
                    : cx.quiet            ? LogRules::Level::Quiet
                                          : LogRules::Level::Normal);
    if (parser.isSet(help)) {
        cx.out << helpText(parser, commands, texts) << Qt::flush;
        return 0;
    }
    if (parser.isSet(version)) {
        cx.out << "ospractl " << OSPRA_VERSION << Qt::endl;
        return 0;
    }
    QStringList args = parser.positionalArguments();
    // Without a command the help goes to stderr and the status is 2.
    if (args.isEmpty()) {
        cx.err << helpText(parser, commands, texts) << Qt::flush;
        return 2;
    }

    const QString name = args.takeFirst();
    // "help" is answered here, so its null run is never called. It takes at most one name.
    if (name == QLatin1String("help")) {
        if (args.isEmpty()) {
            cx.out << helpText(parser, commands, texts) << Qt::flush;
            return 0;
        }
        const CliCommand *command = findCommand(commands, args.first());
        // Extra words or an unknown name are all quoted: "help raw x" reports "raw x".
        if (args.size() > 1 || !command)
            return cx.fail(CliTexts::filled(texts, CliTexts::NoCommandToHelp, args.join(QLatin1Char(' '))));
        cx.out << commandHelp(*command, texts) << Qt::flush;
        return 0;
    }
    const CliCommand *command = findCommand(commands, name);
    if (!command)
        return cx.fail(CliTexts::filled(texts, CliTexts::UnknownCommand, name));
    // Only a lone "--help" after the name shows the command's help. "raw 10 --help" reaches the
    // command.
    if (args == QStringList{QStringLiteral("--help")}) {
        cx.out << commandHelp(*command, texts) << Qt::flush;
        return 0;
    }
    // json is set only after the help paths, which always print text.
    cx.json = parser.isSet(json);
    // Setup runs only for a command that will run. A non-zero status from it ends the program
    // before the command.
    if (const int status = cx.setUp(parser.value(dataDir), parser.value(emulate), parser.value(trace),
                                    QCoreApplication::applicationDirPath()))
        return status;
    const int status = command->run(cx, args);
    // A command that succeeded still ends with 1 when the setup recorded a start failure.
    return status == 0 && cx.startFailed ? 1 : status;
}
