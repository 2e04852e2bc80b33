// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicelock.h"
#include "devicecommand.h"
#include "linkfixture.h"

#include <QSignalSpy>
#include <QTest>

#include <numeric>

class DeviceLockTest : public QObject
{
    Q_OBJECT

private slots:
    // A second holder waits its bound on the link's clock, then names the program that kept the
    // mouse; once that one lets go the mouse is free at once. Other mice are not held.
    void secondHolderWaitsThenNamesTheFirst()
    {
        QTemporaryDir dir;
        VirtualClock clock;
        ScopedClock installed(&clock);
        DeviceLock first;
        DeviceLock second;
        first.setDirectory(dir.path());
        second.setDirectory(dir.path());

        QVERIFY(first.acquire("/dev/hidraw3"));
        QVERIFY(second.acquire("/dev/hidraw4"));
        second.release();
        QCOMPARE(clock.takeSleeps(), QList<int>());

        QVERIFY(!second.acquire("/dev/hidraw3"));
        const QList<int> sleeps = clock.takeSleeps();
        QCOMPARE(std::accumulate(sleeps.cbegin(), sleeps.cend(), 0), DeviceLock::kWaitMs);
        QCOMPARE(second.error(), QStringLiteral("the mouse is busy: tst_devicelock (process %1) is using it")
                                     .arg(QCoreApplication::applicationPid()));
        QVERIFY(!second.isHeld());

        first.release();
        QVERIFY(second.acquire("/dev/hidraw3"));
        QCOMPARE(clock.takeSleeps(), QList<int>());
    }

    void withoutDirectoryNothingIsLocked()
    {
        DeviceLock first;
        DeviceLock second;
        QVERIFY(first.acquire("virtual:command"));
        QVERIFY(second.acquire("virtual:command"));
    }

    // An operation holds the mouse over all its commands; refused, every command of it fails at
    // once without a second wait and nothing reaches the mouse.
    void refusedOperationSendsNothing()
    {
        LinkFixture link;
        QTemporaryDir dir;
        link.hid.deviceLock().setDirectory(dir.path());
        DeviceLock other;
        other.setDirectory(dir.path());
        QVERIFY(other.acquire(link.hid.devices().at(0).commandPath));
        QSignalSpy busy(&link.hid, &Hid_Thread::mouseBusy);

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("the mouse is busy"));
        QVERIFY(!link.hid.beginOperation());
        QVERIFY(!link.hid.issue(DeviceCommand::send(0x01, {3})));
        QVERIFY(!link.hid.issue(DeviceCommand::send(0x0B, {2})));
        link.hid.endOperation();
        QCOMPARE(busy.count(), 1);
        QVERIFY(link.blocks().isEmpty());
        const QList<int> sleeps = link.clock.takeSleeps();
        QCOMPARE(std::accumulate(sleeps.cbegin(), sleeps.cend(), 0), DeviceLock::kWaitMs);

        // Free again, a command takes the mouse for itself and lets it go.
        other.release();
        QVERIFY(link.hid.issue(DeviceCommand::send(0x01, {3})));
        QVERIFY(other.acquire(link.hid.devices().at(0).commandPath));
    }
};

QTEST_GUILESS_MAIN(DeviceLockTest)
#include "tst_devicelock.moc"
