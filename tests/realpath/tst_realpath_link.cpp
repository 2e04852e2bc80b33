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
        DataDir real({"mouse/icType", "560", "1/reportLength", reportLength});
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

    // The nodes' modes decide, for a user other than root, whether the mouse can be used.
    void nodeModesDecideWhoMayUseTheMouse_data()
    {
        QTest::addColumn<QString>("commandMode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("open to all") << "666" << 0 << "found, command /dev/hidraw0, event /dev/hidraw1, selected";
        QTest::newRow("command node closed") << "000" << 1 << "command interface: permission denied on /dev/hidraw0";
    }
    void nodeModesDecideWhoMayUseTheMouse()
    {
        if (::geteuid() != 0)
            QSKIP("runs ospractl as the user nobody, which needs root");
        QFETCH(QString, commandMode);
        QFETCH(int, status);
        QFETCH(QString, line);
        DataDir data;
        QVERIFY(data.isReady() && data.openToEveryone());
        MouseBed bed(data.path(), QStringLiteral("553"));
        QVERIFY(bed.isReady());
        QCOMPARE(bed.control("mode event 666").last(), QStringLiteral("ok"));
        QCOMPARE(bed.control("mode command " + commandMode).last(), QStringLiteral("ok"));

        QProcessEnvironment env = bed.environment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("HOME"), data.path());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("setpriv"), {"--reuid=nobody", "--regid=nogroup", "--clear-groups", OSPRACTL,
                                                  "--data-dir", data.path(), "devices"});
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(process.exitCode(), status);
        QVERIFY2(out.contains(line), qPrintable(out));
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
};

QTEST_GUILESS_MAIN(RealPathLinkTest)
#include "tst_realpath_link.moc"
