// SPDX-License-Identifier: GPL-3.0-or-later
#include "ospractlrun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// ospractl's exit status, row by row as its manual gives it: 0 done, 1 understood but not done (a name,
// key or index that is not there, a check, the mouse, a file), 2 a command line that is wrong.
// Every refusal names itself on standard error, once.
class ExitStatusTest : public QObject
{
    Q_OBJECT

private:
    // Shared by every row of table() and by aRefusedNameWritesNothing, so the rows run one after
    // another on the same data folder; its path is the second argument of each runOspractl call,
    // and it also holds the plain file made in initTestCase.
    QTemporaryDir m_data;

private slots:
    void initTestCase()
    {
        // Opening for writing creates an empty regular file; the "unusable data directory" row
        // gets this path in place of FILE, so the program is handed a file where it needs a
        // folder.
        QFile notADirectory(m_data.filePath(QStringLiteral("file")));
        QVERIFY(notADirectory.open(QIODevice::WriteOnly));
    }

    // For a status of 0 the message column is never read, so those rows leave it empty.
    void table_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        // 0: done.
        QTest::newRow("0 get") << QStringList{"get", "mouse/reportRate"} << 0 << "";
        // The same rate command fails with "no device" further down; with --emulate it reaches an
        // emulated mouse and succeeds.
        QTest::newRow("0 sent") << QStringList{"--emulate", "553", "rate", "500"} << 0 << "";
        QTest::newRow("0 help of a command") << QStringList{"help", "rate"} << 0 << "";
        QTest::newRow("0 help of help") << QStringList{"help", "help"} << 0 << "";

        // 1: a well-formed command naming what is not there.
        QTest::newRow("1 unknown key") << QStringList{"get", "no/such"} << 1 << "no/such is not set in profile 0";
        QTest::newRow("1 unknown global key") << QStringList{"global", "get", "no/such"} << 1 << "no/such is not set";
        QTest::newRow("1 unknown macro") << QStringList{"macro", "show", "nosuch"} << 1 << "no macro 'nosuch'";
        QTest::newRow("1 renaming no macro") << QStringList{"macro", "rename", "ghost", "spirit"} << 1 << "no macro 'ghost'";
        QTest::newRow("1 sending no macro") << QStringList{"--emulate", "553", "macro", "send", "Nope", "1"} << 1
                                            << "there is no macro 'Nope'";
        QTest::newRow("1 unknown recoil entry") << QStringList{"gun", "show", "99"} << 1 << "no recoil entry '99'";
        QTest::newRow("1 unknown language section") << QStringList{"lang", "nosuch"} << 1 << "no section 'nosuch'";
        // Profile 9 is a well-formed command that finds nothing, so it exits 1, while profile 10
        // further down is outside what the command line accepts and exits 2.
        QTest::newRow("1 unlisted profile") << QStringList{"profile", "use", "9"} << 1 << "there is no profile 9";
        // 1: a check refused a key, a value or a name.
        QTest::newRow("1 key the program does not know") << QStringList{"set", "mouse/foo", "bar"} << 1
                                                         << "mouse/foo is not a key the program knows";
        QTest::newRow("1 number expected") << QStringList{"set", "mouse/reportRate", "fast"} << 1
                                           << "mouse/reportRate takes 1 number(s)";
        // Two numbers where three are taken: the check counts the list, not only whether each word
        // is a number.
        QTest::newRow("1 list too short") << QStringList{"set", "mouse/lightValue", "1", "2"} << 1
                                          << "mouse/lightValue takes 3 number(s)";
        QTest::newRow("1 truth value") << QStringList{"global", "set", "1/isEncode", "maybe"} << 1
                                       << "1/isEncode takes true or false";
        // The expected text stops after "is ", and matching is by substring, so the table's name
        // that follows is not pinned.
        QTest::newRow("1 a device table key beside the choices")
            << QStringList{"global", "set", "1/reportLength", "64"} << 1
            << "1/reportLength not set: the device table in use is ";
        QTest::newRow("1 the mouse's description") << QStringList{"global", "set", "mouse/isGun", "false"} << 1
                                                   << "mouse/isGun is not a key the program knows";
        QTest::newRow("1 unknown language") << QStringList{"global", "set", "common/language", "Klingon"} << 1
                                            << "there is no language 'Klingon'";
        // 100 passes the command line but falls below this mouse's range of 200 to 6000, so the
        // mouse check refuses it with 1 rather than 2.
        QTest::newRow("1 DPI beyond this mouse") << QStringList{"--emulate", "553", "dpi", "100"} << 1
                                                 << "DPI values run from 200 to 6000";
        QTest::newRow("1 macro name leaving its folder") << QStringList{"macro", "create", "../x"} << 1
                                                         << "macro name '../x' refused";
        // 1: the mouse or a file.
        QTest::newRow("1 no mouse") << QStringList{"rate", "125"} << 1 << "no device";
        QTest::newRow("1 no mouse to list") << QStringList{"devices"} << 1 << "no device";
        // The fault setting in the --emulate value makes the emulated mouse refuse the send.
        QTest::newRow("1 the mouse refused") << QStringList{"--emulate", "553,fault=failwrite", "rate", "500"} << 1
                                             << "not taken";
        // The unplug fault takes the emulated mouse away before its profile image is read, so
        // nothing is sent.
        QTest::newRow("1 gone before anything was sent") << QStringList{"--emulate", "560,fault=unplug@7", "dpi", "400"} << 1
                                                         << "profile image 1 not read from the mouse";
        QTest::newRow("1 unreadable file") << QStringList{"profile", "import", "1", "/nonexistent/p.pf"} << 1
                                           << "/nonexistent/p.pf";
        // FILE is swapped for the file made in initTestCase, in both the arguments and the
        // expected message.
        QTest::newRow("1 unusable data directory") << QStringList{"--data-dir", "FILE", "get", "mouse/reportRate"} << 1
                                                   << "FILE";
        QTest::newRow("1 unwritable trace") << QStringList{"--emulate", "553", "--trace", "/nonexistent/t", "devices"}
                                            << 1 << "/nonexistent/t";

        // 2: the command line is wrong.
        QTest::newRow("2 no command") << QStringList{} << 2 << "Usage: ospractl";
        QTest::newRow("2 unknown command") << QStringList{"frobnicate"} << 2 << "unknown command 'frobnicate'";
        QTest::newRow("2 help of no command") << QStringList{"help", "frobnicate"} << 2 << "no command 'frobnicate'";
        QTest::newRow("2 unknown option") << QStringList{"--frobnicate", "devices"} << 2 << "Unknown option 'frobnicate'";
        QTest::newRow("2 option without its value") << QStringList{"--emulate"} << 2 << "Missing value after '--emulate'";
        // A model number --emulate does not know is a wrong command line, status 2, not a missing
        // mouse.
        QTest::newRow("2 no such model") << QStringList{"--emulate", "999", "devices"} << 2 << "999";
        QTest::newRow("2 missing argument") << QStringList{"get"} << 2 << "usage: get KEY";
        QTest::newRow("2 global without key") << QStringList{"global", "get"} << 2 << "usage: global get KEY";
        QTest::newRow("2 unknown subcommand") << QStringList{"gun", "fire"} << 2 << "usage: gun list";
        QTest::newRow("2 profile beyond ten") << QStringList{"profile", "use", "10"} << 2 << "usage: profile";
        QTest::newRow("2 copy without source") << QStringList{"profile", "copy", "1"} << 2 << "usage: profile";
        // 125 gets past the command line and fails only for want of a mouse, so 300 is refused as
        // a rate the command does not take.
        QTest::newRow("2 rate") << QStringList{"rate", "300"} << 2 << "usage: rate";
        QTest::newRow("2 dpi stages") << QStringList{"dpi", "--stages", "9", "400"} << 2 << "--stages takes 1 to 8";
        QTest::newRow("2 dpi not a number") << QStringList{"dpi", "800", "abc"} << 2 << "'abc' is not a number";
        QTest::newRow("2 macro slot") << QStringList{"macro", "send", "Tap", "12"} << 2 << "macro slots run from 0 to 11";
        QTest::newRow("2 gun slot") << QStringList{"gun", "send", "4"} << 2 << "usage: gun send";
        // The first seven colours are valid hex; only the eighth, GGGGGG, is refused.
        QTest::newRow("2 colour") << QStringList{"colors", "FF0000", "00FF00", "0000FF", "FFFFFF", "000000", "123456",
                                                 "ABCDEF", "GGGGGG"} << 2 << "not a colour";
        // 16 is one past the last position, 15.
        QTest::newRow("2 button") << QStringList{"buttons", "set", "16", "0", "0", "0", "0"} << 2
                                  << "positions run from 0 to 15";
        QTest::newRow("2 no command slot") << QStringList{"call", "hid553_nosuch"} << 2 << "no command slot";
    }
    void table()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Replaced here rather than in table_data because the temporary path is known only once
        // m_data exists.
        args.replaceInStrings(QStringLiteral("FILE"), m_data.filePath(QStringLiteral("file")));
        message.replace(QStringLiteral("FILE"), m_data.filePath(QStringLiteral("file")));
        // As a user runs it: without the debug lines the tests turn on elsewhere.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Debug lines enabled through QT_LOGGING_RULES would also go to standard error and could
        // repeat the message or add text around it.
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        const OspractlRun r = runOspractl(args, m_data.path(), {}, env);
        QCOMPARE(r.status, status);
        // Rows that succeed are judged by status alone; their standard error is not checked.
        if (status == 0)
            return;
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // The message must appear exactly once: a refusal printed twice, for example by two layers
        // reporting the same failure, fails here even though contains() passed.
        QVERIFY2(r.err.count(message) == 1, qPrintable(r.err));
    }

    // A refused macro name writes nothing, inside the data root or beside it.
    void aRefusedNameWritesNothing()
    {
        // The same refusal as the table row, run again so its effect on disk can be checked.
        QCOMPARE(runOspractl({"macro", "create", "../x"}, m_data.path()).status, 1);
        // Only modules/x.bin inside the data folder is checked.
        QVERIFY(!QFile::exists(m_data.filePath(QStringLiteral("modules/x.bin"))));
    }
};

QTEST_GUILESS_MAIN(ExitStatusTest)
#include "tst_exitstatus.moc"
