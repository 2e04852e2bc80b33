// SPDX-License-Identifier: GPL-3.0-or-later
#include "ospractlrun.h"

#include <QTemporaryDir>
#include <QTest>

class OspractlTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_data;

    using Run = OspractlRun;

    Run run(const QStringList &args, const QString &dataDir = QString())
    {
        return runOspractl(args, dataDir.isEmpty() ? m_data.path() : dataDir);
    }

private slots:
    void traceShowsTheFramedCommand()
    {
        // With "-" as the trace target the trace lands in standard output, which is split into
        // lines; the command given is only the two bytes 01 08, so the test needs at least the
        // framed request, its reply and one more line.
        const Run r = run({"--emulate", "553", "--trace", "-", "raw", "01", "08"});
        QCOMPARE(r.status, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 3);
        // Everything after the first space must be the framed request: the leading 00, the two
        // given bytes, zero padding and the final F6, exactly as written here.
        QCOMPARE(lines.at(0).section(QLatin1Char(' '), 1), QStringLiteral("set-feature 00 01 08 00 00 00 00 00 F6"));
        // toInt() gives 0 for text it cannot parse, so this only holds the first field to a value
        // of zero or more.
        QVERIFY(lines.at(0).section(QLatin1Char(' '), 0, 0).toInt() >= 0);
        QVERIFY(r.out.contains(QLatin1String("reply 01 08 00 00 00 00 00 F6")));
    }

    // A trace file that fills up is said once; the command itself is done.
    void traceOnAFullDiskIsSaidOnce()
    {
        // Writes to /dev/full fail with ENOSPC, so both the request and the reply lines fail;
        // status 0 shows the failing trace does not stop the command.
        const Run r = run({"--emulate", "553", "--trace", "/dev/full", "raw", "01", "08"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err.count(QLatin1String("cannot write trace file /dev/full: No space left on device")), 1);
    }

    void dataPhaseFollowsReportLength_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("writes");
        // The 128 characters of --data are hex digits, so 64 bytes of AA: with 32-byte reports
        // that is 64 / 32 = 2 writes.
        QTest::newRow("32") << "553" << 2;
        // With report=64 the same 64 bytes fit in one write.
        QTest::newRow("64") << "553,report=64" << 1;
    }
    void dataPhaseFollowsReportLength()
    {
        QFETCH(QString, model);
        QFETCH(int, writes);
        const Run r = run({"--emulate", model, "--trace", "-", "raw", "12", "01", "40", "08", "--data",
                           QString(128, QLatin1Char('a'))});
        QCOMPARE(r.status, 0);
        // Each data write is traced starting " write 00 AA", so counting that text counts the
        // writes.
        QCOMPARE(r.out.count(QLatin1String(" write 00 AA")), writes);
    }

    // A new data directory gets the person's settings only; the device table is the installed one.
    void emptyDataDirReadsTheFactoryFiles()
    {
        QTemporaryDir fresh;
        const Run r = run({"--emulate", "560", "devices"}, fresh.path());
        QCOMPARE(r.status, 0);
        QVERIFY(QFile::exists(fresh.filePath(QStringLiteral("modules/setting/apConfig.bin"))));
        QVERIFY(!QFile::exists(fresh.filePath(QStringLiteral("modules/setting/apConfigD.bin"))));
        QVERIFY(!QFile::exists(fresh.filePath(QStringLiteral("modules/i18n"))));
        // The entry for 04d9:a1ee must come from the installed table, since the fresh directory
        // was given no apConfigD.bin.
        QVERIFY(r.out.contains(QLatin1String("[1] type 1 04d9:a1ee")));
        QVERIFY(r.out.contains(QLatin1String("selected")));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown model") << QStringList{"--emulate", "999", "devices"} << "unknown model";
        QTest::newRow("bad byte") << QStringList{"--emulate", "553", "raw", "1G"} << "not a hexadecimal byte";
        // Eight bytes after "raw", more than the message allows.
        QTest::newRow("too many parameters")
            << QStringList{"--emulate", "553", "raw", "1", "2", "3", "4", "5", "6", "7", "8"} << "at most six";
        // Three hex digits cannot make whole bytes.
        QTest::newRow("odd data") << QStringList{"--emulate", "553", "raw", "12", "--data", "abc"} << "--data";
        QTest::newRow("unknown command") << QStringList{"--emulate", "553", "frobnicate"} << "unknown command";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = run(args);
        QVERIFY(r.status != 0);
        // Only the first line of standard error is checked; the whole of it is printed when the
        // check fails.
        QVERIFY2(r.err.section(QLatin1Char('\n'), 0, 0).contains(message), qPrintable(r.err));
    }

    void noDeviceIsAnError()
    {
        QTemporaryDir empty;
        // QFile does not create missing folders, so modules/setting must exist before the table is
        // written.
        QDir().mkpath(empty.filePath(QStringLiteral("modules/setting")));
        QFile table(empty.filePath(QStringLiteral("modules/setting/apConfig.bin")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        // A table with a single entry, 04d9:a1ee, so the run has exactly one device to look for.
        table.write("[common]\ndeviceCount=1\n[0]\ntype=1\nvid=04d9\npid=a1ee\nusagePage=ff00\nusage=ff00\n");
        table.close();
        // A real-hardware run on a machine without the mouse.
        const Run r = run({"raw", "01", "08"}, empty.path());
        QVERIFY(r.status != 0);
        QVERIFY(r.err.contains(QLatin1String("no device")));
    }
};

// Runs the slots under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(OspractlTest)
#include "tst_ospractl.moc"
