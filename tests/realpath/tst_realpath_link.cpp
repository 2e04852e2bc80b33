// SPDX-License-Identifier: GPL-3.0-or-later
#include "mousebedfixture.h"

#include <QTest>
#include <unistd.h>

// ospractl on the real device path: hidapi's hidraw backend and udev finding and reaching the mouse
// mousebed presents, with no --emulate; where the virtual mouse can do the same, the wire must match.
class RealPathLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void devicesFindsBothInterfacesAndRawMatchesEmulation()
    {
        DataDir real;
        DataDir emulated;
        QVERIFY(real.isReady() && emulated.isReady());
        MouseBed bed(real.path(), QStringLiteral("553"));
        QVERIFY(bed.isReady());

        const OspractlRun devices = real.run({"devices"}, bed.environment());
        QCOMPARE(devices.status, 0);
        QVERIFY2(devices.out.contains("found, command /dev/hidraw0, event /dev/hidraw1, selected"), qPrintable(devices.out));

        const OspractlRun raw = real.run({"--trace", "-", "raw", "01", "08"}, bed.environment());
        const OspractlRun virtualRaw = emulated.run({"--emulate", "553", "--trace", "-", "raw", "01", "08"});
        QCOMPARE(raw.status, 0);
        QCOMPARE(wireLines(raw.out), wireLines(virtualRaw.out));
        QVERIFY(raw.out.contains("set-feature 00 01 08"));
    }

    // A query with a data phase: the input reports come on the command interface after the command
    // and reach only the files open then, so the link must read them on the file it sent on.
    void queryReadsItsDataPhase_data()
    {
        QTest::addColumn<QString>("reportLength");
        QTest::addColumn<QString>("model");
        QTest::newRow("32-byte reports") << "32" << "560";
        QTest::newRow("64-byte reports") << "64" << "560,report=64";
    }
    void queryReadsItsDataPhase()
    {
        QFETCH(QString, reportLength);
        QFETCH(QString, model);
        const DescribedMouse mouse(describedAs(QStringLiteral("560")));
        DataDir real({"1/reportLength", reportLength});
        DataDir emulated;
        QVERIFY(real.isReady() && emulated.isReady());
        MouseBed bed(real.path(), QStringLiteral("560"));
        QVERIFY(bed.isReady());
        const QStringList query{"--trace", "-", "raw", "8c", "01", "--read", "128"};
        const OspractlRun read = real.run(query, bed.environment());
        const OspractlRun virtualRead = emulated.run(QStringList{"--emulate", model} + query);
        QVERIFY2(read.status == 0, qPrintable(read.err));
        QCOMPARE(wireLines(read.out), wireLines(virtualRead.out));

        // What a setter's data phase left in profile image 1 comes back whole.
        const QStringList image = QStringList(64, "A5") + QStringList(64, "5A");
        QCOMPARE(real.run({"raw", "0c", "01", "80", "--data", image.join(QString())}, bed.environment()).status, 0);
        const OspractlRun readBack = real.run({"raw", "8c", "01", "--read", "128"}, bed.environment());
        QCOMPARE(readBack.status, 0);
        QVERIFY2(readBack.out.contains("data " + image.join(' ') + '\n'), qPrintable(readBack.out));
    }

    void listenShowsStagesAndEndsOnUnplug()
    {
        DataDir data;
        QVERIFY(data.isReady());
        MouseBed bed(data.path(), QStringLiteral("553"));
        QVERIFY(bed.isReady());
        QProcess listen;
        listen.setProcessEnvironment(bed.environment());
        listen.start(QStringLiteral(OSPRACTL), {"--data-dir", data.path(), "listen"});
        QCOMPARE(bed.control("await-reader event").last(), QStringLiteral("ok"));
        const QString pressed = bed.control("press 3").last();
        QVERIFY2(pressed.startsWith("ok ") && pressed != "ok 0", qPrintable(pressed));
        QTRY_VERIFY_WITH_TIMEOUT(listen.canReadLine(), 20000);
        QCOMPARE(listen.readLine().trimmed(), QByteArray("stage 3 \"DPI Switch to \""));
        QCOMPARE(bed.control("unplug").last(), QStringLiteral("ok"));
        QVERIFY(listen.waitForFinished(20000));
        QCOMPARE(listen.readAll().trimmed(), QByteArray("device removed"));
        QCOMPARE(listen.exitCode(), 1);
    }

    // The nodes' modes decide, for a user other than root, whether the mouse can be used: a node this
    // user may not open is reported as denied, whichever interface it is, never as a mouse gone.
    void nodeModesDecideWhoMayUseTheMouse_data()
    {
        QTest::addColumn<QString>("commandMode");
        QTest::addColumn<QString>("eventMode");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("open to all") << "666" << "666" << QStringList{"devices"} << 0
                                     << "found, command /dev/hidraw0, event /dev/hidraw1, selected";
        QTest::newRow("command node closed") << "000" << "666" << QStringList{"devices"} << 1
                                             << "command interface: permission denied on /dev/hidraw0";
        QTest::newRow("event node closed") << "666" << "000" << QStringList{"devices"} << 1
                                           << "event interface: permission denied on /dev/hidraw1";
        QTest::newRow("listen, event node closed") << "666" << "000" << QStringList{"listen"} << 1
                                                   << "permission denied";
    }
    void nodeModesDecideWhoMayUseTheMouse()
    {
        if (::geteuid() != 0)
            QSKIP("runs ospractl as the user nobody, which needs root");
        QFETCH(QString, commandMode);
        QFETCH(QString, eventMode);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, line);
        DataDir data;
        QVERIFY(data.isReady() && data.openToEveryone());
        MouseBed bed(data.path(), QStringLiteral("553"));
        QVERIFY(bed.isReady());
        QCOMPARE(bed.control("mode event " + eventMode).last(), QStringLiteral("ok"));
        QCOMPARE(bed.control("mode command " + commandMode).last(), QStringLiteral("ok"));

        const OspractlRun run = runAsNobody(data, bed.environment(), args);
        QCOMPARE(run.status, status);
        QVERIFY2(run.out.contains(line), qPrintable(run.out));
        QVERIFY2(!run.out.contains("device removed"), qPrintable(run.out));
    }

    // Two models of the table plugged in, the one of the table's first entry closed to this user:
    // the other one is chosen and used, and the first one is listed with why it was passed over.
    void theFirstUsableEntryIsChosen()
    {
        if (::geteuid() != 0)
            QSKIP("runs ospractl as the user nobody, which needs root");
        DataDir data;
        QVERIFY(data.isReady() && data.openToEveryone());
        MouseBed bed(data.path(), QStringLiteral("553"));
        QVERIFY(bed.isReady());
        QCOMPARE(bed.control("mode command 666").last(), QStringLiteral("ok"));
        QCOMPARE(bed.control("mode event 666").last(), QStringLiteral("ok"));
        QCOMPARE(bed.control("add 0").last(), QStringLiteral("ok 2 /dev/hidraw2 /dev/hidraw3"));

        const OspractlRun devices = runAsNobody(data, bed.environment(), {"devices"});
        QVERIFY2(devices.status == 0, qPrintable(devices.out));
        QVERIFY2(devices.out.contains("command interface: permission denied on /dev/hidraw2"), qPrintable(devices.out));
        QVERIFY2(devices.out.contains("found, command /dev/hidraw0, event /dev/hidraw1, selected"), qPrintable(devices.out));

        const QStringList untouched = bed.control("memory 1");
        const OspractlRun rate = runAsNobody(data, bed.environment(), {"rate", "500"});
        QVERIFY2(rate.status == 0, qPrintable(rate.out));
        QVERIFY(bed.control("memory 1") != untouched);
    }

    // Hotplug as udev reports it: a second mouse plugged in gets the next free nodes, and with the
    // first one gone the program works on the second.
    void theSecondMouseServesWhenTheFirstIsGone()
    {
        DataDir data;
        QVERIFY(data.isReady());
        MouseBed bed(data.path(), QStringLiteral("553"));
        QVERIFY(bed.isReady());
        QCOMPARE(bed.control("add").last(), QStringLiteral("ok 2 /dev/hidraw2 /dev/hidraw3"));
        QCOMPARE(bed.control("unplug 1").last(), QStringLiteral("ok"));
        const OspractlRun devices = data.run({"devices"}, bed.environment());
        QVERIFY2(devices.out.contains("found, command /dev/hidraw2, event /dev/hidraw3, selected"), qPrintable(devices.out));
        const QStringList untouched = bed.control("memory 2");
        QCOMPARE(data.run({"rate", "500"}, bed.environment()).status, 0);
        QVERIFY(bed.control("memory 2") != untouched);
        QCOMPARE(bed.control("memory 1"), untouched);
        // The kernel hands the lowest free minors to the next interfaces.
        QCOMPARE(bed.control("plug 1").last(), QStringLiteral("ok /dev/hidraw0 /dev/hidraw1"));
    }

    // The mouse pulled out in the middle of an operation: the operation stops at the transfer that
    // found it gone, says so and fails, as it does with the virtual mouse unplugged there.
    void unplugInTheMiddleEndsTheOperation_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("operation");
        QTest::addColumn<int>("at");
        QTest::newRow("553 profile switch") << "553" << QStringList{"profile", "switch", "1"} << 5;
        QTest::newRow("560 DPI") << "560" << QStringList{"dpi", "400", "800"} << 3;
    }
    void unplugInTheMiddleEndsTheOperation()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, operation);
        QFETCH(int, at);
        const DescribedMouse mouse(describedAs(family));
        DataDir real;
        DataDir emulated;
        QVERIFY(real.isReady() && emulated.isReady());
        real.nameSecondProfile();
        emulated.nameSecondProfile();
        MouseBed bed(real.path(), family);
        QVERIFY(bed.isReady());
        QCOMPARE(bed.control("unplug-at " + QString::number(at)).last(), QStringLiteral("ok"));

        const OspractlRun run = real.run(QStringList{"--trace", "-"} + operation, bed.environment());
        const OspractlRun virtualRun = emulated.run(
            QStringList{"--emulate", family + ",fault=unplug@" + QString::number(at), "--trace", "-"} + operation);
        QCOMPARE(run.status, 1);
        QCOMPARE(virtualRun.status, 1);
        QVERIFY2(!run.err.isEmpty(), "the failure is not reported");
        // The transfers up to the one that failed, and that one failing; the system's own words for
        // the failure differ.
        QCOMPARE(withoutReasons(wireLines(run.out)), withoutReasons(wireLines(virtualRun.out)));
        QVERIFY2(run.out.contains(" failed: "), qPrintable(run.out));
    }

    // One program at a time on the mouse: a second program waits while the first one's operation
    // lasts, then says who is using the mouse and sends nothing; the window, connected and idle,
    // keeps no program waiting.
    void theMouseHasOneOwnerAtATime()
    {
        DataDir data;
        QVERIFY(data.isReady());
        MouseBed bed(data.path(), QStringLiteral("553"));
        QVERIFY(bed.isReady());
        QProcessEnvironment env = bed.environment();

        const std::unique_ptr<QProcess> first = data.start({"rate", "500"}, env);
        QCOMPARE(bed.control("hold").last(), QStringLiteral("ok"));
        const QStringList memory = bed.control("memory");
        const OspractlRun second = data.run({"rate", "1000"}, env);
        QCOMPARE(second.status, 1);
        QVERIFY2(second.err.contains("the mouse is busy: ospractl"), qPrintable(second.err));
        QCOMPARE(bed.control("memory"), memory);
        QCOMPARE(bed.control("release").last(), QStringLiteral("ok"));
        const OspractlRun firstRun = DataDir::finished(*first);
        QVERIFY2(firstRun.status == 0, qPrintable(firstRun.err));

        Window window(data, bed.environment());
        QVERIFY2(window.waitFor("the window shows: connected"), qPrintable(window.log().join('\n')));
        QCOMPARE(bed.control("await-reader event").last(), QStringLiteral("ok"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), window.runtimeDir());
        const OspractlRun beside = data.run({"rate", "1000"}, env);
        QVERIFY2(beside.status == 0, qPrintable(beside.err));
    }

private:
    static QStringList withoutReasons(QStringList lines)
    {
        for (QString &line : lines)
            line = line.section(QStringLiteral(" failed: "), 0, 0);
        return lines;
    }
};

QTEST_GUILESS_MAIN(RealPathLinkTest)
#include "tst_realpath_link.moc"
