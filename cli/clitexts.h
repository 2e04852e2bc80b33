// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clicommand.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <QTranslator>

// ospractl's own words: its description, the options, the help's headings, the summary of every
// command and the errors of the command line. English is built in; the language table "ospractl" of
// the session's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as gettext picks it) replaces it
// slot by slot, so that the help and the commonest errors read in the person's language.
namespace CliTexts {

enum Slot {
    Description,
    HelpOption,
    VersionOption,
    DataDirOption,
    EmulateOption,
    TraceOption,
    JsonOption,
    VerboseOption,
    QuietOption,
    CommandArgument,
    CommandsHeading,
    HelpOfOneCommand,
    Usage,  // "%1": the program and what follows it
    OptionsHeading,
    ArgumentsHeading,
    SeeHelp,  // "%1": what was wrong
    VerboseAndQuiet,
    NoCommandToHelp,  // "%1": the name given
    UnknownCommand,   // "%1": the name given
    // Then the summary of each command, in the order of allCommands(), and of help.
    FirstSummary,
};

// The English texts, the commands' summaries last.
QStringList builtIn();
// The texts in the session's language, read from the installed language files of the program in
// executableDir; English for a text the table lacks or a language without a file.
QStringList forSession(const QString &executableDir,
                       const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
// The summary of `command` in texts.
QString summary(const QStringList &texts, const CliCommand &command);
// One text with its "%1" filled.
QString filled(const QStringList &texts, Slot slot, const QString &detail);

// Gives QCommandLineParser's own words (the usage line and the headings of its help) from texts.
class ParserWords : public QTranslator
{
public:
    explicit ParserWords(const QStringList &texts)
        : m_texts(texts)
    {
    }
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override;
    bool isEmpty() const override { return false; }

private:
    QStringList m_texts;
};

} // namespace CliTexts
