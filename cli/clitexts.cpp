// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitexts.h"

#include "dataroot.h"
#include "langtables.h"
#include "systemlanguage.h"
#include "texttables.h"

#include <QFileInfo>

// The order of these literals must match the Slot enum: literal i is slot i, so Description is 0
// and UnknownCommand is 18. FirstSummary (19) is then the first command summary. A new text
// therefore needs a Slot added at the same position.
QStringList CliTexts::builtIn()
{
    QStringList texts{
        QStringLiteral("Reads and changes the settings of the BRENTAL OSPRA MOUSE Q880 and sends them to it."),
        QStringLiteral("Show this help."),
        QStringLiteral("Show the version."),
        QStringLiteral("Keep the settings in DIR."),
        QStringLiteral("Work on a virtual mouse, 553 or 560 with faults staged (see ospractl(1))."),
        QStringLiteral("Write every HID transfer to FILE (- for standard output)."),
        QStringLiteral("Reading commands print one JSON document (see ospractl(1))."),
        QStringLiteral("Also print the debug lines of every step."),
        QStringLiteral("Print no warnings; only a command that is not done says why."),
        QStringLiteral("What to do (below)."),
        QStringLiteral("Commands:"),
        QStringLiteral("'ospractl help COMMAND' shows the arguments of one command."),
        QStringLiteral("Usage: %1"),
        QStringLiteral("Options:"),
        QStringLiteral("Arguments:"),
        QStringLiteral("%1 (see ospractl --help)"),
        QStringLiteral("--verbose and --quiet do not go together"),
        QStringLiteral("no command '%1' (see ospractl --help)"),
        QStringLiteral("unknown command '%1' (see ospractl --help)"),
    };
    // Summaries are appended in allCommands() order with help's last. summary() relies on this
    // order to find a command's text at FirstSummary plus its position.
    for (const CliCommand &command : allCommands())
        texts.append(command.summary);
    texts.append(helpCommand().summary);
    return texts;
}

QStringList CliTexts::forSession(const QString &executableDir, const QProcessEnvironment &env)
{
    // Without a factory modules folder there is no language table to read, so the session gets the
    // English texts.
    const QString factory = DataRoot::factoryModules(executableDir);
    if (factory.isEmpty())
        return builtIn();
    // The factory folder is the modules/ of its parent as a data root.
    const LangTables tables(QFileInfo(factory).absolutePath());
    // The language for the "ospractl" table is picked from env. The built-in list is the base, and
    // the table's strings are laid over it.
    return TextTables::merged(builtIn(), tables.getLangStrings(QStringLiteral("ospractl"), SystemLanguage::fromEnvironment(env)));
}

QString CliTexts::summary(const QStringList &texts, const CliCommand &command)
{
    // This rebuilds the same order builtIn() used, so a command's position maps to its slot. For
    // example, the third command is at FirstSummary + 2 = 21.
    const QList<CliCommand> commands = allCommands() << helpCommand();
    for (int i = 0; i < commands.size(); ++i) {
        if (commands.at(i).name == command.name)
            return texts.value(FirstSummary + i, command.summary);
    }
    // A command that is in neither list keeps its own summary.
    return command.summary;
}

QString CliTexts::filled(const QStringList &texts, Slot slot, const QString &detail)
{
    // A slot past the end of texts gives an empty string. It has no "%1" either, so it also falls
    // back to the built-in text.
    QString text = texts.value(slot);
    // A translation that lost its marker still carries the detail, which is what the person needs.
    if (!text.contains(QLatin1String("%1")))
        text = builtIn().value(slot);
    // Only the lowest-numbered marker is replaced, so a single "%1" gets the detail.
    return text.arg(detail);
}

QString CliTexts::ParserWords::translate(const char *context, const char *sourceText, const char *, int) const
{
    // An empty answer means "no translation" to QCoreApplication, so the parser's other texts keep
    // Qt's own words.
    if (qstrcmp(context, "QCommandLineParser") != 0)
        return {};
    // The parser's exact English source texts are mapped to the slots that translate them.
    static const struct
    {
        const char *source;
        Slot slot;
    } words[] = {{"Usage: %1", Usage}, {"Options:", OptionsHeading}, {"Arguments:", ArgumentsHeading}};
    for (const auto &word : words) {
        // This is an exact byte comparison. Any source text not in the table falls through to the
        // empty answer below.
        if (qstrcmp(sourceText, word.source) == 0)
            return m_texts.value(word.slot);
    }
    return {};
}
