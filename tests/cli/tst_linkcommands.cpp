// SPDX-License-Identifier: GPL-3.0-or-later
#include "describedmouse.h"
#include "ospractlrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// ospractl's way to the command slots and the event listener, on the emulated mouse.
class LinkCommandsTest : public QObject
{
    Q_OBJECT

private:
    // One temporary data root serves every slot of this class, since Qt Test runs the slots on a
    // single object in declaration order, so settings that one slot stores are still there for the
    // slots after it.
    QTemporaryDir m_data;

    // Runs ospractl over the shared data root, feeding `input` to its standard input; most tests
    // pass none.
    OspractlRun run(const QStringList &args, const QByteArray &input = QByteArray())
    {
        return runOspractl(args, m_data.path(), input);
    }

private slots:
    // Without recoil functions the expected trace holds four set-feature lines, one per differing
    // fourth byte, while with them only the first of those lines is sent.
    void profileLoopFollowsTheMousesRecoilFunctions_data()
    {
        QTest::addColumn<bool>("recoil");  // as the mouse's description says
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("560") << false
                             << QStringList{"set-feature 00 03 01 02 00 00 00 00 F9", "set-feature 00 03 02 02 00 00 00 00 F8",
                                            "set-feature 00 03 03 02 00 00 00 00 F7", "set-feature 00 03 04 02 00 00 00 00 F6"};
        QTest::newRow("560 with recoil functions") << true << QStringList{"set-feature 00 03 01 02 00 00 00 00 F9"};
    }
    // The described recoil value reaches ospractl only while `mouse` is alive, so it is built
    // before the run and stays in scope until the comparison.
    void profileLoopFollowsTheMousesRecoilFunctions()
    {
        QFETCH(bool, recoil);
        QFETCH(QStringList, sent);
        DescribedMouse::Values described;
        described.recoil = recoil;
        const DescribedMouse mouse(described);
        const OspractlRun r = run({"--emulate", "560", "--trace", "-", "call", "hid560_03H_SetReportRate", "2"});
        QCOMPARE(r.status, 0);
        // SkipEmptyParts drops the empty piece after the final newline, so `lines` holds only
        // trace lines.
        QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Drops everything up to the first space, the leading field of each trace line, so only
        // the transfer kind and its bytes are compared; a line with no space becomes empty.
        for (QString &line : lines)
            line = line.section(QLatin1Char(' '), 1);
        // An exact list comparison: an extra, missing or reordered transfer fails the row.
        QCOMPARE(lines, sent);
    }

    // A report length no mouse has names the entry and its value instead of sizing the transfers:
    // the commands stop before sending, and devices shows why the mouse is not used.
    void tableReportLengthOutsideTheMiceSizesIsNamed_data()
    {
        // The text of the length is written as it stands into the table, so it is a string column
        // rather than an int.
        QTest::addColumn<QString>("length");
        QTest::newRow("largest int") << "2147483647";
        QTest::newRow("between the sizes") << "48";
    }
    // This test works in its own data root so that the altered table entry cannot reach the other
    // slots through the shared root.
    void tableReportLengthOutsideTheMiceSizesIsNamed()
    {
        QFETCH(QString, length);
        QTemporaryDir data;
        // The device table must exist before its entry can be changed, so the factory files are
        // copied in first.
        QVERIFY(copyFactoryFiles(data.path()));
        const auto ospractl = [&](const QStringList &args) { return runOspractl(args, data.path()); };
        // `--force` is passed because the value is one the table's own checks would refuse.
        QCOMPARE(ospractl({"global", "set", "--force", "1/reportLength", length}).status, 0);
        // Both commands below must print this same sentence: `send` after the program name,
        // `devices` indented by four spaces.
        const QString why = QStringLiteral("device table entry 1 is not used: its reportLength %1 is not a report size "
                                           "of the mouse (32 or 64)").arg(length);

        const OspractlRun send = ospractl({"--emulate", "553", "--trace", "-", "buttons", "send"});
        QCOMPARE(send.status, 1);
        QCOMPARE(send.err, "ospractl: " + why + "\n");
        // With `--trace -` each transfer would appear on standard output, so empty output shows
        // nothing reached the mouse.
        QVERIFY2(send.out.isEmpty(), qPrintable(send.out));
        const OspractlRun devices = ospractl({"--emulate", "553", "devices"});
        QCOMPARE(devices.status, 1);
        QVERIFY2(devices.out.contains("    " + why + "\n"), qPrintable(devices.out));
    }

    void callPrintsWhatTheMouseAnswered_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        // The getter's argument is passed on to the mouse, and both answer bytes are printed, one
        // per line.
        QTest::newRow("getter with an input out value")
            << QStringList{"--emulate", "560", "call", "hid560_84H_GetCurrentDPI", "0x03"} << "byte1 0x03\nbyte2 0x01\n";
        QTest::newRow("getter without arguments") << QStringList{"--emulate", "553", "call", "hid553_8BH_GetCurrentDPI"}
                                                  << "byte1 0x01\n";
        // The expected text is "src128 " followed by 128 pairs of "00" joined by single spaces,
        // then a newline.
        QTest::newRow("profile read prints its 128 bytes")
            << QStringList{"--emulate", "560,encoded", "call", "hid560_8CH_readProfile", "4"}
            << "src128 " + QStringList(128, "00").join(' ') + "\n";
        // A setter still exits 0; its expected output is the empty string, and the exact
        // comparison rejects any stray newline.
        QTest::newRow("setter prints nothing") << QStringList{"--emulate", "553", "call", "hid553_0BH_SetCurrentDPI", "2"}
                                               << "";
    }
    void callPrintsWhatTheMouseAnswered()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        const OspractlRun r = run(args);
        QCOMPARE(r.status, 0);
        // Exact comparison, so the trailing newline of each printed line counts.
        QCOMPARE(r.out, out);
    }

    void callShowsTheEmulatedMouse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        QTest::newRow("553 key options") << QStringList{"--emulate", "553", "call", "--mouse", "hid553_03H_SetKeyboardoption",
                                                        "1", "2", "3", "0x44"}
                                         << "mouse: key options 01 02 03 44";
        // Two bytes are given where the slot takes 64, so the expected line shows them followed by
        // 62 zero bytes, 64 in all.
        QTest::newRow("553 key matrix, short buffer padded")
            << QStringList{"--emulate", "553", "call", "--mouse", "hid553_12H_SetKeyMatrix", "0a0b", "2"}
            << "mouse: key matrix 2 0A 0B" + QString(" 00").repeated(62);
        // 256 hexadecimal digits make 128 bytes, each 0xFF, which the expected line shows after
        // the profile number.
        QTest::newRow("560 profile image") << QStringList{"--emulate", "560,report=64", "call", "--mouse",
                                                          "hid560_0CH_setProfile", QString(256, 'f'), "0"}
                                           << "mouse: profile 0" + QString(" FF").repeated(128);
    }
    void callShowsTheEmulatedMouse()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        const OspractlRun r = run(args);
        QCOMPARE(r.status, 0);
        // The split keeps empty pieces, but `contains` compares whole lines, so the expected text
        // must match one printed line exactly.
        QVERIFY2(r.out.split(QLatin1Char('\n')).contains(line), qPrintable(r.out));
    }

    // A command line that is not well formed is status 2; a well-formed one naming a command the
    // mouse's family lacks is status 1, with both families named. Nothing reaches the mouse either way.
    void callRefusesWhatIsNotACommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // Every usage row expects status 2 and is named after its expected message, which keeps
        // the row names unique.
        const auto usage = [](const QStringList &args, const QString &error) {
            QTest::newRow(qPrintable(error)) << args << 2 << error;
        };
        usage({"call", "hid553_99H_Nothing"}, "no command slot 'hid553_99H_Nothing'");
        usage({"call", "hidCS"}, "no command slot 'hidCS'");
        usage({"call", "hid553_01H_SetReportRate", "256"}, "'256' is not a byte");
        usage({"call", "hid553_0DH_SetRGBLedEffect", "1"}, "needs EFFECT OPTION1 OPTION2");
        usage({"call", "hid560_02H_SetCurrentProfile", "1", "2"}, "takes PROFILE");
        // Four bytes given where one to three are taken.
        usage({"call", "hid553_0CH_SetFixLEDColor", "01020304"}, "takes src3 as 1 to 3 hexadecimal bytes");
        usage({"call", "hid553_11H_SetDPISet", "1", "zz"}, "takes src8");
        // `--mouse` shows the emulated mouse's side, so without `--emulate` it is a usage error.
        usage({"call", "--mouse", "hid553_01H_SetReportRate", "1"}, "use it with --emulate");
        // These two rows expect status 1 and the whole message with its newline; the test itself
        // checks only that the error contains it.
        QTest::newRow("553 command on a 560")
            << QStringList{"--emulate", "560", "--trace", "-", "call", "hid553_03H_SetKeyboardoption", "1", "2", "3", "4"}
            << 1
            << "ospractl: hid553_03H_SetKeyboardoption is a command of the 553 family; this mouse is of the 560 family "
               "and lacks it; nothing sent\n";
        QTest::newRow("560 query on a 553")
            << QStringList{"--emulate", "553", "--trace", "-", "call", "hid560_82H_GetCurrentProfile"} << 1
            << "ospractl: hid560_82H_GetCurrentProfile is a command of the 560 family; this mouse is of the 553 family "
               "and lacks it; nothing sent\n";
    }
    void callRefusesWhatIsNotACommand()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, error);
        const OspractlRun r = run(args);
        QCOMPARE(r.status, status);
        // A substring check, so the usage text around each message may change without failing the
        // test.
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        // With --trace - every transfer would show here.
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    }

    // The list is the mouse's family's table, each command with the arguments it takes.
    void callListsTheMousesFamily_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("foreign");
        // Each row pairs a line the family's list must hold with the prefix of the other family,
        // which must not appear anywhere in the output.
        QTest::newRow("553") << "553" << "hid553_12H_SetKeyMatrix SRC64 INDEXADDONE" << "hid560_";
        QTest::newRow("560") << "560" << "hid560_84H_GetCurrentDPI [BYTE1]" << "hid553_";
    }
    void callListsTheMousesFamily()
    {
        QFETCH(QString, model);
        QFETCH(QString, line);
        QFETCH(QString, foreign);
        const OspractlRun r = run({"--emulate", model, "call", "--list"});
        QCOMPARE(r.status, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // `contains` on the split lines needs an exact whole line, including the argument names in
        // their printed spelling.
        QVERIFY2(lines.contains(line), qPrintable(r.out));
        QVERIFY2(!r.out.contains(foreign), qPrintable(r.out));

        const OspractlRun json = run({"--emulate", model, "--json", "call", "--list"});
        QCOMPARE(json.status, 0);
        const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // The JSON names the family with the same text that was given to `--emulate`.
        QCOMPARE(document.value("family").toString(), model);
        // Matching the JSON command count to the number of non-empty text lines means the text
        // listing has one line per command and nothing else.
        QCOMPARE(document.value("commands").toArray().size(), lines.size());
    }

    void listenPrintsEachStageChange_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("553") << "553";
        // The encoded 560 must report stage changes exactly as the 553 does; one expected output
        // serves both rows.
        QTest::newRow("560, encoded") << "560,encoded";
    }
    void listenPrintsEachStageChange()
    {
        QFETCH(QString, model);
        // Standard input carries the stage numbers the emulated mouse reports: 2, then 9, then 0.
        const OspractlRun r = run({"--emulate", model, "listen"}, "2\n9\n0\n");
        QCOMPARE(r.status, 0);
        // After the three stages the expected output ends with "device removed"; each stage line
        // shows its number and the quoted text.
        QCOMPARE(r.out, QStringLiteral("stage 2 \"DPI Switch to \"\nstage 9 \"DPI Switch to \"\n"
                                       "stage 0 \"DPI Switch to \"\ndevice removed\n"));
    }
};

// Builds a main() on a QCoreApplication, with no GUI needed to run the child processes.
QTEST_GUILESS_MAIN(LinkCommandsTest)
#include "tst_linkcommands.moc"
