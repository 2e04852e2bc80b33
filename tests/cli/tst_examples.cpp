// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Every example of the README and the manuals, run as written: the programs installed in a
// temporary prefix, for a user whose home, configuration and runtime folders are temporary too. The
// examples of one document run in order on one user's data, as a reader trying them would.
//
// A manual's examples are the indented lines of its EXAMPLES section, with a comment line "; exits N"
// before one that does not exit with 0. The README marks a block of them with the fence
// "```sh example", one command a line, and a command's status as "(exit status N)" in its comment or
// a comment line under it. ospra runs until
// its window shows what it found and is then ended with SIGTERM, which quits it with status 0.
namespace {

struct Example
{
    QStringList words;
    int status = 0;
};

QString readSource(const QString &relative)
{
    QFile file(QStringLiteral(OSPRA_SOURCE_DIR "/") + relative);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList wordsOf(const QString &command)
{
    return command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Each indented line of the EXAMPLES section; "; exits N" on the line before gives its status.
QList<Example> manualExamples(const QString &text)
{
    static const QRegularExpression exits(QStringLiteral("^; exits (\\d)$"));
    const QString section = text.section(QStringLiteral("\n# EXAMPLES\n"), 1).section(QStringLiteral("\n# "), 0, 0);
    QList<Example> examples;
    QString previous;
    for (const QString &line : section.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('\t')))
            examples.append({wordsOf(line.trimmed()), exits.match(previous).captured(1).toInt()});
        previous = line;
    }
    return examples;
}

QList<Example> readmeExamples(const QString &text)
{
    static const QRegularExpression block(QStringLiteral("```sh example\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression status(QStringLiteral("\\(exit status (\\d)\\)"));
    QList<Example> examples;
    for (auto it = block.globalMatch(text); it.hasNext();) {
        for (const QString &line : it.next().captured(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch stated = status.match(line);
            if (!line.startsWith(QLatin1Char('#')))
                examples.append({wordsOf(line.section(QLatin1Char('#'), 0, 0)), 0});
            if (stated.hasMatch() && !examples.isEmpty())
                examples.last().status = stated.captured(1).toInt();
        }
    }
    return examples;
}

// A user with the programs installed under a prefix of their own.
struct User
{
    User()
    {
        QDir root(dir.path());
        for (const char *folder : {"prefix/bin", "prefix/share/ospra", "home", "config", "runtime"})
            root.mkpath(QLatin1String(folder));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(QStringLiteral(OSPRACTL), root.filePath(QStringLiteral("prefix/bin/ospractl")));
        QFile::copy(QStringLiteral(OSPRA), root.filePath(QStringLiteral("prefix/bin/ospra")));
        QFile::link(QStringLiteral(OSPRA_MODULES_DIR), root.filePath(QStringLiteral("prefix/share/ospra/modules")));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PATH"), root.filePath(QStringLiteral("prefix/bin")) + QLatin1Char(':')
                                               + env.value(QStringLiteral("PATH")));
    }

    // Runs the example, NAME=VALUE words before the program setting its environment, and returns
    // its exit status (-1 when it did not finish).
    int run(const Example &example, QByteArray *output)
    {
        QProcess process;
        QProcessEnvironment exampleEnv = env;
        QStringList words = example.words;
        while (!words.isEmpty() && words.first().contains(QLatin1Char('='))) {
            const QString setting = words.takeFirst();
            exampleEnv.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        }
        const bool window = words.first() == QLatin1String("ospra");
        // How the test sees the window come up; the program prints nothing for it otherwise.
        if (window)
            exampleEnv.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ospra.app.info=true"));
        process.setProcessEnvironment(exampleEnv);
        process.setWorkingDirectory(dir.filePath(QStringLiteral("home")));
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(dir.filePath(QStringLiteral("prefix/bin/") + words.first()), words.mid(1));
        process.closeWriteChannel();
        if (window) {
            QDeadlineTimer deadline(60000);
            while (!output->contains("the window shows:") && process.state() != QProcess::NotRunning
                   && !deadline.hasExpired()) {
                process.waitForReadyRead(100);
                *output += process.readAll();
            }
            process.terminate();
        }
        const bool finished = process.waitForFinished(60000);
        *output += process.readAll();
        if (window && !output->contains("the window shows:"))
            return -1;
        return finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

} // namespace

class ExamplesTest : public QObject
{
    Q_OBJECT

private slots:
    void documentedExamplesRunAsWritten_data()
    {
        QTest::addColumn<QString>("document");
        QTest::newRow("README.md") << "README.md";
        QTest::newRow("ospractl(1)") << "docs/ospractl.1.scd";
        QTest::newRow("ospra(1)") << "docs/ospra.1.scd";
    }
    void documentedExamplesRunAsWritten()
    {
        QFETCH(QString, document);
        const QString text = readSource(document);
        const QList<Example> examples = document.endsWith(QLatin1String(".md")) ? readmeExamples(text) : manualExamples(text);
        QVERIFY(!examples.isEmpty());
        User user;
        for (const Example &example : examples) {
            QByteArray output;
            const int status = user.run(example, &output);
            QVERIFY2(status == example.status,
                     qPrintable(QStringLiteral("'%1' exited with %2, the document says %3:\n%4")
                                    .arg(example.words.join(QLatin1Char(' ')))
                                    .arg(status)
                                    .arg(example.status)
                                    .arg(QString::fromUtf8(output))));
        }
    }
};

QTEST_GUILESS_MAIN(ExamplesTest)
#include "tst_examples.moc"
