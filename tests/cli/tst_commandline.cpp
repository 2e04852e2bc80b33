// SPDX-License-Identifier: GPL-3.0-or-later
#include "ospractlrun.h"

#include "buildinfo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// ospractl's command line as scripts and shells meet it: help and version on standard output, option
// values after '=', per-command help, JSON for the reading commands, completion of every command.
class CommandLineTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_data;

    OspractlRun run(const QStringList &args) { return runOspractl(args, m_data.path()); }

    // The value at a path of object keys and array indexes ("devices/1/pid").
    static QJsonValue at(const QJsonDocument &document, const QString &path)
    {
        QJsonValue value = document.object();
        for (const QString &step : path.split(QLatin1Char('/'))) {
            bool index = false;
            const int i = step.toInt(&index);
            value = index ? value.toArray().at(i) : value.toObject().value(step);
        }
        return value;
    }

    // The command names of the help text's "Commands:" block, checking that each summary starts in
    // the same column.
    static QStringList helpCommands(const QString &help)
    {
        const QString block = help.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
        QStringList names;
        int column = -1;
        static const QRegularExpression row(QStringLiteral("^  (\\S+)( +)\\S"));
        for (const QString &line : block.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = row.match(line);
            if (!m.hasMatch())
                return {};
            const int summaryAt = int(m.capturedEnd(2));
            if (column >= 0 && summaryAt != column)
                return {};
            column = summaryAt;
            names << m.captured(1);
        }
        return names;
    }

private slots:
    void conventions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString version = QStringLiteral("ospractl " OSPRA_VERSION "\n");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: ospractl [options] COMMAND [ARGUMENTS]" << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "Commands:\n  devices" << "";
        QTest::newRow("help") << QStringList{"help"} << 0 << "  dpi-stage  make DPI stage N (1-8) active\n" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
        QTest::newRow("help of a command") << QStringList{"help", "dpi"} << 0
                                           << "Usage: ospractl [options] dpi [--stages N] V1..V8\n" << "";
        QTest::newRow("--help after a command") << QStringList{"gun", "--help"} << 0
                                                << "Usage: ospractl [options] gun list | show ID | send SLOT\n" << "";
        QTest::newRow("help of no command") << QStringList{"help", "frobnicate"} << 2 << "" << "no command 'frobnicate'";
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "devices"} << 2 << ""
                                        << "Unknown option 'frobnicate'";
        QTest::newRow("option without its value") << QStringList{"--emulate"} << 2 << "" << "Missing value after '--emulate'";
        QTest::newRow("no command") << QStringList{} << 2 << "" << "Usage: ospractl";
    }
    void conventions()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const OspractlRun r = run(args);
        QCOMPARE(r.status, status);
        QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.contains(out), qPrintable(r.out));
        QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.contains(err), qPrintable(r.err));
    }

    void helpListsEveryCommandInOneColumn()
    {
        const QStringList names = helpCommands(run({"--help"}).out);
        QVERIFY2(names.size() > 10, "the command rows are missing or their summaries are not aligned");
        for (const QString &name : names)
            QCOMPARE(run({"help", name}).status, 0);
    }

    void optionValuesAfterEquals()
    {
        QTemporaryDir other;
        QProcess process;
        process.start(QStringLiteral(OSPRACTL), {QStringLiteral("--data-dir=") + other.path(), QStringLiteral("--emulate=553"),
                                                QStringLiteral("--trace=-"), QStringLiteral("raw"), QStringLiteral("01"),
                                                QStringLiteral("08")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().contains(" set-feature 00 01 08 00 00 00 00 00 F6"));
        QVERIFY(QFile::exists(other.filePath(QStringLiteral("modules/setting/apConfig.bin"))));
    }

    void json_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("expected");
        const QStringList e553{"--emulate", "553", "--json"};
        QTest::newRow("devices: selection") << e553 + QStringList{"devices"} << "selected" << QVariant(1);
        QTest::newRow("devices: usb id") << e553 + QStringList{"devices"} << "devices/1/pid" << QVariant("a1ee");
        QTest::newRow("devices: found") << e553 + QStringList{"devices"} << "devices/1/found" << QVariant(true);
        QTest::newRow("devices: report length") << e553 + QStringList{"devices"} << "devices/0/reportLength" << QVariant(64);
        QTest::newRow("get: a list") << QStringList{"--json", "get", "mouse/dpiValueArray"} << "value/7" << QVariant("6000");
        QTest::newRow("get: the profile") << QStringList{"--json", "get", "mouse/reportRate"} << "profile" << QVariant(0);
        QTest::newRow("global get") << QStringList{"--json", "global", "get", "mouse/icType"} << "value" << QVariant("553");
        QTest::newRow("profile list") << QStringList{"--json", "profile", "list"} << "profiles/0/index" << QVariant(0);
        QTest::newRow("gun list") << QStringList{"--json", "gun", "list"} << "guns/1/name" << QVariant("AKM");
        QTest::newRow("gun show") << QStringList{"--json", "gun", "show", "3"} << "period" << QVariant(10);
        QTest::newRow("buttons show") << QStringList{"--json", "buttons", "show"} << "buttons/15/position" << QVariant(15);
        QTest::newRow("lang") << QStringList{"--json", "lang", "systemSetting", "ChineseSimplified"} << "strings/0"
                              << QVariant(QStringLiteral("系统设置"));
        QTest::newRow("call: out values") << QStringList{"--emulate", "560", "--json", "call", "hid560_84H_GetCurrentDPI", "0x03"}
                                          << "values/byte1" << QVariant(3);
        QTest::newRow("call: the slot") << QStringList{"--emulate", "560", "--json", "call", "hid560_84H_GetCurrentDPI"}
                                        << "slot" << QVariant("hid560_84H_GetCurrentDPI");
    }
    void json()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, path);
        QFETCH(QVariant, expected);
        const OspractlRun r = run(args);
        QCOMPARE(r.status, 0);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError && document.isObject(), qPrintable(r.out));
        QCOMPARE(at(document, path).toVariant(), expected);
    }

    void jsonMacros()
    {
        QCOMPARE(run({"macro", "create", "burst"}).status, 0);
        const QJsonDocument list = QJsonDocument::fromJson(run({"--json", "macro", "list"}).out.toUtf8());
        const QJsonObject burst{{"name", "burst"}, {"listed", true}, {"file", true}};
        QVERIFY2(list.object().value("macros").toArray().contains(burst), list.toJson().constData());
        const QJsonDocument show = QJsonDocument::fromJson(run({"--json", "macro", "show", "burst"}).out.toUtf8());
        QCOMPARE(show.object().value("name").toString(), QStringLiteral("burst"));
        QVERIFY(show.object().value("events").isArray());
        QVERIFY(show.object().contains("repeat"));
    }

    // The shells offer exactly the commands the help lists.
    void completionsOfferEveryCommand_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("bash") << "ospractl.bash" << "local commands=\"([^\"]*)\"";
        QTest::newRow("zsh") << "_ospractl" << "\\n  '([a-z-]+):";
    }
    void completionsOfferEveryCommand()
    {
        QFETCH(QString, file);
        QFETCH(QString, pattern);
        QFile script(QStringLiteral(OSPRA_SOURCE_DIR "/packaging/completions/") + file);
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(script.readAll());
        QStringList offered;
        const QRegularExpression re(pattern);
        for (auto it = re.globalMatch(text); it.hasNext();)
            offered += it.next().captured(1).split(QLatin1Char(' '));
        QStringList listed = helpCommands(run({"--help"}).out) << QStringLiteral("help");
        offered.sort();
        listed.sort();
        QCOMPARE(offered, listed);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
