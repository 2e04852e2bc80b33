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
    // One data folder is shared by every test in the class. initTestCase puts the macro "burst"
    // into it.
    QTemporaryDir m_data;

    // Passes the shared folder with --data-dir ahead of the given arguments.
    OspractlRun run(const QStringList &args) { return runOspractl(args, m_data.path()); }

    // The value at a path of object keys and array indexes ("devices/1/pid").
    static QJsonValue at(const QJsonDocument &document, const QString &path)
    {
        // Walks the path from the root object. A step that parses as an integer indexes an array;
        // any other step is an object key. For "devices/1/pid": key devices, item 1, key pid. A
        // step that does not fit, such as an index past the end, gives Undefined, and so does
        // every step after it.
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
        // Takes the text after "Commands:\n" up to the first blank line, so the rows are the whole
        // block.
        const QString block = help.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
        QStringList names;
        int column = -1;
        // Each row is two spaces, the name, at least one space, then the summary. For "  dpi-stage
        // make…", the spaces end at column 13, and column 13 is where the summary starts.
        static const QRegularExpression row(QStringLiteral("^  (\\S+)( +)\\S"));
        for (const QString &line : block.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = row.match(line);
            // Any line in the block that is not a row gives an empty list, and so does any summary
            // out of line with the first.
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
    // Creates the macro "burst", which the "macro show" rows of json and jsonShapes read back.
    void initTestCase() { QCOMPARE(run({"macro", "create", "burst"}).status, 0); }

    void conventions_data()
    {
        // An empty out or err means that stream must be empty. Otherwise the stream must contain
        // the text.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString version = QStringLiteral("ospractl " OSPRA_VERSION "\n");
        // The help goes to standard output with status 0. Usage errors below go to standard error
        // with status 2.
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: ospractl [options] COMMAND [ARGUMENTS]" << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "Commands:\n  devices" << "";
        QTest::newRow("help") << QStringList{"help"} << 0 << "  dpi-stage  make DPI stage N (1-8) active\n" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
        QTest::newRow("help of a command") << QStringList{"help", "dpi"} << 0
                                           << "Usage: ospractl [options] dpi [--stages N] V1..V8\n" << "";
        QTest::newRow("--help after a command") << QStringList{"gun", "--help"} << 0
                                                << "Usage: ospractl [options] gun list | show ID | send SLOT\n" << "";
        // Help for a command that does not exist is a usage error, not help.
        QTest::newRow("help of no command") << QStringList{"help", "frobnicate"} << 2 << "" << "no command 'frobnicate'";
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "devices"} << 2 << ""
                                        << "Unknown option 'frobnicate'";
        QTest::newRow("option without its value") << QStringList{"--emulate"} << 2 << "" << "Missing value after '--emulate'";
        // With no command at all, the usage is printed on standard error.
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
        // An empty list from a misaligned block fails the size check below instead of passing with
        // no commands.
        const QStringList names = helpCommands(run({"--help"}).out);
        QVERIFY2(names.size() > 10, "the command rows are missing or their summaries are not aligned");
        // Every command the help lists also has its own help.
        for (const QString &name : names)
            QCOMPARE(run({"help", name}).status, 0);
    }

    // Starts the process directly, because runOspractl passes --data-dir and its value as two
    // separate arguments. Every option here uses the '=' form.
    void optionValuesAfterEquals()
    {
        QTemporaryDir other;
        QProcess process;
        process.start(QStringLiteral(OSPRACTL), {QStringLiteral("--data-dir=") + other.path(), QStringLiteral("--emulate=553"),
                                                QStringLiteral("--trace=-"), QStringLiteral("raw"), QStringLiteral("01"),
                                                QStringLiteral("08")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        // The raw command's trace line shows on standard output, so --trace=- took its value.
        QVERIFY(process.readAllStandardOutput().contains(" set-feature 00 01 08 00 00 00 00 00 F6"));
        // The settings file appeared in the other folder, so --data-dir= was followed.
        QVERIFY(QFile::exists(other.filePath(QStringLiteral("modules/setting/apConfig.bin"))));
    }

    // Values where a script reads them, typed.
    void json_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("expected");
        // Options shared by the three devices rows.
        const QStringList e553{"--emulate", "553", "--json"};
        QTest::newRow("devices: selection") << e553 + QStringList{"devices"} << "selected" << QVariant(1);
        QTest::newRow("devices: usb id") << e553 + QStringList{"devices"} << "devices/1/pid" << QVariant("a1ee");
        QTest::newRow("devices: caps") << e553 + QStringList{"devices"} << "caps/icType" << QVariant("553");
        QTest::newRow("get: a list") << QStringList{"--json", "get", "mouse/dpiValueArray"} << "value/7" << QVariant(6000);
        // The same key gives both a stored value and its rate in Hz, two fields of one document.
        QTest::newRow("get: the rate's row") << QStringList{"--json", "get", "mouse/reportRate"} << "value" << QVariant(3);
        QTest::newRow("get: the rate in Hz") << QStringList{"--json", "get", "mouse/reportRate"} << "hz" << QVariant(1000);
        // Each global value keeps its JSON type: a number, a truth value, or text.
        QTest::newRow("global get: a number") << QStringList{"--json", "global", "get", "common/deviceCount"} << "value"
                                              << QVariant(2);
        QTest::newRow("global get: a truth value") << QStringList{"--json", "global", "get", "1/isEncode"} << "value"
                                                   << QVariant(false);
        QTest::newRow("global get: text") << QStringList{"--json", "global", "get", "common/language"} << "value"
                                          << QVariant("English");
        QTest::newRow("macro show: repeat") << QStringList{"--json", "macro", "show", "burst"} << "repeat" << QVariant(1);
        QTest::newRow("gun list") << QStringList{"--json", "gun", "list"} << "guns/1/name" << QVariant("AKM");
        QTest::newRow("gun show") << QStringList{"--json", "gun", "show", "3"} << "period" << QVariant(10);
        QTest::newRow("lang") << QStringList{"--json", "lang", "systemSetting", "ChineseSimplified"} << "strings/0"
                              << QVariant(QStringLiteral("系统设置"));
        QTest::newRow("call: out values") << QStringList{"--emulate", "560", "--json", "call", "hid560_84H_GetCurrentDPI", "0x03"}
                                          << "values/byte1" << QVariant(3);
    }
    // Reads the value at the path and checks both the value and its JSON type. QVariant compares
    // numbers and text loosely, so the type check catches a number printed as a string.
    void json()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, path);
        QFETCH(QVariant, expected);
        const OspractlRun r = run(args);
        QCOMPARE(r.status, 0);
        const QJsonDocument document = QJsonDocument::fromJson(r.out.toUtf8());
        QVERIFY2(document.isObject(), qPrintable(r.out));
        const QJsonValue value = at(document, path);
        QCOMPARE(value.toVariant(), expected);
        // fromVariant gives the JSON type the expected QVariant maps to: Double for ints, String
        // for text, Bool for truth values.
        QCOMPARE(value.type(), QJsonValue::fromVariant(expected).type());
    }

    // Each document as the manual describes it: every field with its type, and no field it does not
    // name. "a/0/b" is field b of the first item of array a.
    void jsonShapes_data()
    {
        QTest::addColumn<QStringList>("args");
        // Each entry is "path=type", with the type one of string, number, bool, array or object.
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("devices") << QStringList{"--emulate", "553", "--json", "devices"}
                                 << QStringList{"devices=array", "devices/0/index=number", "devices/0/type=number",
                                                "devices/0/vid=string", "devices/0/pid=string",
                                                "devices/0/commandUsagePage=string", "devices/0/commandUsage=string",
                                                "devices/0/eventUsagePage=string", "devices/0/eventUsage=string",
                                                "devices/0/reportLength=number", "devices/0/encoded=bool",
                                                "devices/0/found=bool", "devices/0/commandPath=string",
                                                "devices/0/eventPath=string", "devices/0/state=string",
                                                "devices/0/why=string", "selected=number", "permissionDenied=bool",
                                                "caps=object", "caps/icType=string", "caps/isEncoded=bool",
                                                "caps/reportLength=number", "caps/isGun=bool", "caps/isColorful=bool",
                                                "caps/is55328=bool", "caps/sensorType=string", "caps/keyCount=number",
                                                "caps/minDpi=number", "caps/maxDpi=number", "caps/dpiStep=number"};
        QTest::newRow("get") << QStringList{"--json", "get", "mouse/dpiValueArray"}
                             << QStringList{"key=string", "value=array", "value/0=number", "profile=number"};
        QTest::newRow("get the report rate") << QStringList{"--json", "get", "mouse/reportRate"}
                                             << QStringList{"key=string", "value=number", "profile=number", "hz=number"};
        QTest::newRow("global get") << QStringList{"--json", "global", "get", "1/isEncode"}
                                    << QStringList{"key=string", "value=bool"};
        QTest::newRow("profile list") << QStringList{"--json", "profile", "list"}
                                      << QStringList{"current=number", "profiles=array", "profiles/0/index=number",
                                                     "profiles/0/name=string"};
        QTest::newRow("macro list") << QStringList{"--json", "macro", "list"}
                                    << QStringList{"macros=array", "macros/0/name=string", "macros/0/listed=bool",
                                                   "macros/0/file=bool"};
        QTest::newRow("macro show") << QStringList{"--json", "macro", "show", "burst"}
                                    << QStringList{"name=string", "events=array", "repeat=number"};
        QTest::newRow("gun list") << QStringList{"--json", "gun", "list"}
                                  << QStringList{"guns=array", "guns/0/id=number", "guns/0/name=string",
                                                 "guns/0/key=string", "guns/0/period=number", "guns/0/x=number",
                                                 "guns/0/y=number", "guns/0/times=number"};
        QTest::newRow("gun show") << QStringList{"--json", "gun", "show", "3"}
                                  << QStringList{"id=number", "name=string", "key=string", "period=number", "x=number",
                                                 "y=number", "times=number"};
        QTest::newRow("buttons show") << QStringList{"--json", "buttons", "show"}
                                      << QStringList{"buttons=array", "buttons/0/position=number", "buttons/0/codes=array",
                                                     "buttons/0/codes/3=number"};
        QTest::newRow("lang") << QStringList{"--json", "lang", "systemSetting"}
                              << QStringList{"section=string", "language=string", "strings=array", "strings/0=string"};
        QTest::newRow("call") << QStringList{"--emulate", "560", "--json", "call", "--mouse", "hid560_84H_GetCurrentDPI"}
                              << QStringList{"slot=string", "values=object", "values/byte1=number", "values/byte2=number",
                                             "buffers=object", "mouse=array", "mouse/0=string"};
        // The trace of --trace - goes beside the document, never into it.
        QTest::newRow("call with a trace") << QStringList{"--emulate", "560", "--trace", "-", "--json", "call",
                                                          "hid560_84H_GetCurrentDPI"}
                                           << QStringList{"slot=string", "values=object", "values/byte1=number",
                                                          "values/byte2=number", "buffers=object"};
    }
    void jsonShapes()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, fields);
        const OspractlRun r = run(args);
        QCOMPARE(r.status, 0);
        const QJsonDocument document = QJsonDocument::fromJson(r.out.toUtf8());
        QVERIFY2(document.isObject(), qPrintable(r.out));
        static const QHash<QString, QJsonValue::Type> types{{"string", QJsonValue::String}, {"number", QJsonValue::Double},
                                                            {"bool", QJsonValue::Bool}, {"array", QJsonValue::Array},
                                                            {"object", QJsonValue::Object}};
        // Maps each parent path to the field names listed under it. The empty key is the document
        // itself, so its list always exists.
        QHash<QString, QStringList> named{{QString(), {}}};
        for (const QString &field : fields) {
            const QString path = field.section(QLatin1Char('='), 0, 0);
            QVERIFY2(at(document, path).type() == types.value(field.section(QLatin1Char('='), 1)), qPrintable(field));
            // For "devices/0/vid" the parent is "devices/0". For "selected" it is empty, meaning
            // the document.
            const QString parent = path.section(QLatin1Char('/'), 0, -2);
            named[parent] << path.section(QLatin1Char('/'), -1);
        }
        // Only objects are checked for extra keys. An array parent such as "devices" is skipped,
        // since only its first item is described.
        for (auto it = named.cbegin(); it != named.cend(); ++it) {
            const QJsonValue parent = it.key().isEmpty() ? QJsonValue(document.object()) : at(document, it.key());
            if (!parent.isObject())
                continue;
            QStringList keys = parent.toObject().keys();
            QStringList listed = it.value();
            keys.sort();
            listed.sort();
            // Sorted, so field order in the output does not matter, but a missing or unlisted
            // field fails.
            QCOMPARE(keys, listed);
        }
        // The trace goes to standard error, so standard output still parsed as one document above.
        if (args.contains(QStringLiteral("--trace")))
            QVERIFY2(r.err.contains(QLatin1String(" get-feature ")), qPrintable(r.err));
    }

    // What a command that the mouse refuses says on standard error: its refusal, with --verbose the
    // failed transfer's debug lines before it. The environment's rules are left out, as for a user.
    void verbosity_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("debugLines");
        QTest::addColumn<int>("status");
        // The faulted write fails each run with status 1. Asking for -v and -q together is a usage
        // error, status 2.
        QTest::newRow("default") << QStringList{} << false << 1;
        QTest::newRow("-v") << QStringList{"-v"} << true << 1;
        QTest::newRow("--verbose") << QStringList{"--verbose"} << true << 1;
        QTest::newRow("-q") << QStringList{"-q"} << false << 1;
        QTest::newRow("-v and -q") << QStringList{"-v", "-q"} << false << 2;
    }
    void verbosity()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, debugLines);
        QFETCH(int, status);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The caller's logging rules could turn debug lines on or off, so they are removed to
        // match what a user sees.
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        // The emulated device is told to fail writes, so setting the rate fails.
        const OspractlRun r = runOspractl(options + QStringList{"--emulate", "553,fault=failwrite", "rate", "500"},
                                          m_data.path(), {}, env);
        QCOMPARE(r.status, status);
        // Debug lines are recognised by their "ospra.hid: " category prefix.
        QCOMPARE(r.err.contains(QLatin1String("ospra.hid: ")), debugLines);
        // A status of 2 is the usage error, which has no refusal line to check.
        if (status == 1)
            QVERIFY2(r.err.endsWith(QLatin1String("ospractl: report rate not taken; the profile is unchanged\n")),
                     qPrintable(r.err));
        // Without debug lines, standard error is one line: the refusal, or the usage error.
        if (!debugLines)
            QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    }

    // The shells offer exactly the commands the help lists.
    void completionsOfferEveryCommand_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pattern");
        // Bash names the commands in one quoted, space-separated assignment. Zsh gives one quoted
        // "name:" entry per line, after two spaces.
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
        // Each match's text is split on spaces, so one bash match yields every command.
        for (auto it = re.globalMatch(text); it.hasNext();)
            offered += it.next().captured(1).split(QLatin1Char(' '));
        // "help" is added because the scripts offer it but helpCommands does not return it.
        // Duplicates are kept, so a command offered twice fails the comparison.
        QStringList listed = helpCommands(run({"--help"}).out) << QStringLiteral("help");
        offered.sort();
        listed.sort();
        QCOMPARE(offered, listed);
    }
};

// The test only starts processes and reads files, so no GUI application is needed.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
