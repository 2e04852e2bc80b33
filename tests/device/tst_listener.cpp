// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandrunner.h"
#include "linkfixture.h"
#include "protocoldriver.h"
#include "recordingview.h"
#include "virtualfirmware.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// An unplug or a stop ends the listener at once; the bound leaves room for a loaded machine.
constexpr int kPromptMs = 200;

const QStringList kTexts = {"one", "two", "three", "four", "five", "six", "seven", "other"};

// A link whose listener waits on the wall clock, so a quiet event interface blocks instead of
// spinning; commands still run on the fixture's virtual schedule until the clock is swapped.
struct ListenerFixture
{
    explicit ListenerFixture(const QString &family = QStringLiteral("553"))
        : link(modelOf(family))
    {
        link.setCaps(family);
        link.hid.setView(&view);
    }

    static VirtualMouseModel modelOf(const QString &family)
    {
        VirtualMouseModel model;
        model.family = family;
        return model;
    }

    // Starts the listener on entry 0 with the key-option bit of the mouse's family.
    Hid_Thread::ListenerStart start() { return link.hid.startListener(0, stageReports()); }
    const KeyOptionBit &stageReports() const
    {
        return ProtocolDriver::commandsOf(link.hid.deviceCaps().family()).stageReports;
    }
    // Writes the family's key options as the listener's write row takes them.
    void setKeyOptions(const QByteArray &options)
    {
        CommandArgs bytes;
        for (char byte : options)
            bytes << byteArg(uchar(byte));
        QVERIFY(CommandRunner(link.hid).run(*stageReports().write, bytes));
    }

    LinkFixture link;
    SystemClock wallClock;
    ScopedClock useWallClock{&wallClock};
    RecordingView view;
};

} // namespace

class ListenerTest : public QObject
{
    Q_OBJECT

private slots:
    void stageReportsBecomeStageAndNotice_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QStringList>("effects");
        QTest::newRow("stage 2") << QByteArray::fromHex("06070002") << QStringList{"stage 2", "notice 'two '"};
        QTest::newRow("stage 7") << QByteArray::fromHex("06070007") << QStringList{"stage 7", "notice 'seven '"};
        QTest::newRow("stage 0 takes text 8") << QByteArray::fromHex("06070000")
                                              << QStringList{"stage 0", "notice 'other '"};
        QTest::newRow("stage 9 takes text 8") << QByteArray::fromHex("06070009")
                                              << QStringList{"stage 9", "notice 'other '"};
        QTest::newRow("other report") << QByteArray::fromHex("06080002") << QStringList();
        QTest::newRow("3 bytes") << QByteArray::fromHex("060700") << QStringList();
    }
    void stageReportsBecomeStageAndNotice()
    {
        QFETCH(QByteArray, report);
        QFETCH(QStringList, effects);

        ListenerFixture f;
        f.start();
        f.link.hid.setStageNoticeTexts(kTexts);
        f.link.mouse.queueEvent(report);
        // A later stage change shows when the report under test has been dealt with.
        f.link.mouse.raiseStageChange(1);
        QTRY_VERIFY(f.view.effects.contains(QStringLiteral("notice 'one '")));

        QCOMPARE(f.view.effects, effects + QStringList({"stage 1", "notice 'one '"}));
        for (QThread *thread : f.view.threads)
            QCOMPARE(thread, QThread::currentThread());
        QVERIFY(f.link.hid.isListenerRunning());
    }

    void noticeTextsDefaultToTheStageSwitchText()
    {
        ListenerFixture f;
        f.start();
        f.link.mouse.raiseStageChange(3);
        QTRY_COMPARE(f.view.effects, (QStringList{"stage 3", "notice 'DPI Switch to '"}));
        // A table with fewer texts keeps the default for the rest.
        f.link.hid.setStageNoticeTexts({"A", "B"});
        QCOMPARE(f.link.hid.stageNotice(2), QStringLiteral("B"));
        QCOMPARE(f.link.hid.stageNotice(5), QStringLiteral("DPI Switch to"));
    }

    // The listener sleeps in its read; an unplug or a stop must end it at once, not at a time-out.
    void unplugEndsTheListenerAndDisablesTheView_data()
    {
        QTest::addColumn<bool>("replug");
        QTest::newRow("unplug") << false;
        QTest::newRow("unplug and plug back at once") << true;
    }
    void unplugEndsTheListenerAndDisablesTheView()
    {
        QFETCH(bool, replug);
        ListenerFixture f;
        f.start();
        // Asleep on the handle that the unplug kills; a task that opens only after the plug listens on.
        QTest::qWait(50);
        QTest::ignoreMessage(QtDebugMsg, "Device removed");
        QElapsedTimer elapsed;
        elapsed.start();
        f.link.mouse.unplug();
        if (replug)
            f.link.mouse.plug();
        QTRY_VERIFY_WITH_TIMEOUT(!f.link.hid.isListenerRunning(), 2000);
        QVERIFY2(elapsed.elapsed() < kPromptMs, qPrintable(QString::number(elapsed.elapsed())));
        QTRY_COMPARE(f.view.effects, QStringList{"removed"});
        QVERIFY(f.link.hid.devices().at(0).eventPath.isEmpty());
        QVERIFY(!f.link.hid.devices().at(0).commandPath.isEmpty());
    }

    // The removal an unplugged task reports reaches the GUI thread late; a connection started again in
    // between (a quick replug) must keep its event interface and its view.
    void lateRemovalLeavesANewConnectionAlone()
    {
        ListenerFixture f;
        f.start();
        QTest::qWait(50);
        QTest::ignoreMessage(QtDebugMsg, "Device removed");
        f.link.mouse.unplug();
        f.link.hid.waitForListener();  // its removal is queued, not yet delivered
        f.link.mouse.plug();
        QTest::ignoreMessage(QtDebugMsg, "a removal from before the listener was started again is dropped");
        f.start();
        QTest::qWait(50);
        QVERIFY(f.view.effects.isEmpty());
        QVERIFY(!f.link.hid.devices().at(0).eventPath.isEmpty());
        f.link.mouse.raiseStageChange(3);
        QTRY_COMPARE(f.view.effects, (QStringList{"stage 3", "notice 'DPI Switch to '"}));
    }

    void stoppedListenerLeavesTheViewAlone()
    {
        ListenerFixture f;
        f.start();
        // Let the task reach its sleep first, so the stop has to wake it.
        QTest::qWait(50);
        QElapsedTimer elapsed;
        elapsed.start();
        f.link.hid.stopListener();
        f.link.hid.waitForListener();
        QVERIFY2(elapsed.elapsed() < kPromptMs, qPrintable(QString::number(elapsed.elapsed())));
        f.link.mouse.raiseStageChange(2);
        f.link.mouse.unplug();
        QTest::qWait(50);
        QVERIFY(f.view.effects.isEmpty());
        QVERIFY(!f.link.hid.devices().at(0).eventPath.isEmpty());
    }

    // A stop that comes before the task starts is not lost, and a new start after it listens again.
    void restartAfterStopListensAgain()
    {
        ListenerFixture f;
        f.start();
        f.link.hid.stopListener();
        f.link.hid.waitForListener();
        f.start();
        f.link.mouse.raiseStageChange(4);
        QTRY_COMPARE(f.view.effects, (QStringList{"stage 4", "notice 'DPI Switch to '"}));
        QVERIFY(f.link.hid.isListenerRunning());
    }

    void entryWithoutEventInterfaceClearsTheFlag()
    {
        ListenerFixture f;
        QList<DeviceDescriptor> devices = f.link.hid.devices();
        devices[0].eventPath.clear();
        f.link.hid.setDevices(devices);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no event interface"));
        QCOMPARE(f.start(), Hid_Thread::ListenerStart::NoEventInterface);
        f.link.hid.waitForListener();
        QVERIFY(!f.link.hid.isListenerRunning());
    }

    // An event interface that does not open is no unplug: the start says why, sends nothing and
    // leaves the view and the paths alone.
    void eventInterfaceThatDoesNotOpenIsNoUnplug_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("start");
        QTest::newRow("permission denied") << int(VirtualMouse::Fault::DenyOpen) << int(Hid_Thread::ListenerStart::Denied);
        QTest::newRow("I/O error") << int(VirtualMouse::Fault::FailOpen) << int(Hid_Thread::ListenerStart::Failed);
    }
    void eventInterfaceThatDoesNotOpenIsNoUnplug()
    {
        QFETCH(int, fault);
        QFETCH(int, start);
        ListenerFixture f;
        f.link.mouse.setFault(VirtualMouse::Fault(fault));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("event interface not opened"));
        QCOMPARE(int(f.start()), start);
        f.link.hid.waitForListener();
        QVERIFY(!f.link.hid.isListenerRunning());
        QVERIFY(f.link.blocks().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(f.view.effects.isEmpty());
        QVERIFY(!f.link.hid.devices().at(0).eventPath.isEmpty());
    }

    void startSetsTheStageChangeOption_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("553") << "553" << QStringList{"83 00 00 00 00 00 00 7C", "03 01 02 03 44 00 00 B2"};
        QTest::newRow("560") << "560" << QStringList{"81 00 00 00 00 00 00 7E", "01 18 20 00 00 00 00 C6"};
    }
    void startSetsTheStageChangeOption()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, sent);
        ListenerFixture f(family);
        f.setKeyOptions(family == QLatin1String("560") ? QByteArray::fromHex("1020") : QByteArray::fromHex("01020304"));
        f.link.mouse.clearCommands();

        f.start();
        QCOMPARE(f.link.blocks(), sent);
        QVERIFY(f.link.hid.isListenerRunning());
    }

    void unreadOptionsAreNotWrittenBack_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("link busy") << true;
        QTest::newRow("reply cut short") << false;
    }
    void unreadOptionsAreNotWrittenBack()
    {
        QFETCH(bool, busy);
        ListenerFixture f;
        f.setKeyOptions(QByteArray::fromHex("01020304"));
        f.link.mouse.clearCommands();
        if (busy) {
            f.link.hid.waitHidFree();
            QTest::ignoreMessage(QtDebugMsg, "cmd Failed 83");
        } else {
            f.link.mouse.setFault(VirtualMouse::Fault::ShortRead);
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("key options not read"));
        {
            // The busy wait's 2 s need not pass on the wall clock.
            VirtualClock quick;
            ScopedClock useQuick(&quick);
            f.start();
            f.link.hid.stopListener();
            f.link.hid.waitForListener();
        }
        for (const QString &block : f.link.blocks())
            QVERIFY2(block.startsWith(QLatin1String("83")), qPrintable(block));
        QCOMPARE(f.link.mouse.memory().keyOptions, QByteArray::fromHex("01020304"));
    }
};

QTEST_GUILESS_MAIN(ListenerTest)
#include "tst_listener.moc"
