// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkworker.h"

#include <QSignalSpy>
#include <QTest>
#include <condition_variable>
#include <mutex>

namespace {

// Holds a job until the test lets it go, so the test sees the worker busy for as long as it needs.
class Latch
{
public:
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_released; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

} // namespace

class TestLinkWorker : public QObject
{
    Q_OBJECT

private slots:
    // The job runs off the GUI thread; its steps and then its follow-up arrive on the GUI thread in order.
    void runsJobOffTheGuiThreadAndReportsSteps()
    {
        LinkWorker worker;
        QSignalSpy steps(&worker, &LinkWorker::stepStarted);
        QSignalSpy busy(&worker, &LinkWorker::busyChanged);
        QThread *jobThread = nullptr;
        QThread *doneThread = nullptr;
        bool busyInDone = true;
        QVERIFY(worker.start(
            [&] {
                jobThread = QThread::currentThread();
                worker.reportStep(1, 3, QStringLiteral("buttons"));
                worker.reportStep(2, 3, QStringLiteral("DPI"));
                worker.reportStep(3, 3, QStringLiteral("lighting"));
            },
            [&] {
                doneThread = QThread::currentThread();
                busyInDone = worker.isBusy();
            }));
        QVERIFY(worker.isBusy());
        QTRY_VERIFY(!worker.isBusy());

        QVERIFY(jobThread && jobThread != QThread::currentThread());
        QCOMPARE(doneThread, QThread::currentThread());
        QVERIFY(!busyInDone);
        QCOMPARE(steps.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(steps.at(i).at(0).toInt(), i + 1);
            QCOMPARE(steps.at(i).at(1).toInt(), 3);
        }
        QCOMPARE(steps.at(1).at(2).toString(), QStringLiteral("DPI"));
        QCOMPARE(busy.size(), 2);
        // Idle again, the worker shows no step.
        QCOMPARE(worker.step(), 0);
        QCOMPARE(worker.steps(), 0);
    }

    // While one operation runs a second is refused, and what waits for the worker runs after the
    // first one's follow-up, in the order it was asked for.
    void refusesSecondOperationAndDefersWaitingWork()
    {
        LinkWorker worker;
        Latch latch;
        QStringList order;
        QVERIFY(worker.start([&] { latch.wait(); }, [&] { order << QStringLiteral("done"); }));

        bool secondRan = false;
        QVERIFY(!worker.start([&] { secondRan = true; }, {}));
        worker.whenIdle([&] { order << QStringLiteral("check 1"); });
        worker.whenIdle([&] { order << QStringLiteral("check 2"); });
        QVERIFY(order.isEmpty());

        latch.release();
        QTRY_COMPARE(order, QStringList({"done", "check 1", "check 2"}));
        QVERIFY(!secondRan);

        // Idle, it runs at once.
        worker.whenIdle([&] { order << QStringLiteral("now"); });
        QCOMPARE(order.last(), QStringLiteral("now"));
    }

    // A follow-up that starts the next operation of a sequence keeps the worker busy, and waiting
    // work then waits for that one too.
    void followUpMayStartTheNextOperation()
    {
        LinkWorker worker;
        QStringList order;
        QVERIFY(worker.start([] {}, [&] {
            order << QStringLiteral("first");
            QVERIFY(worker.start([] {}, [&] { order << QStringLiteral("second"); }));
        }));
        worker.whenIdle([&] { order << QStringLiteral("waiting"); });
        QTRY_COMPARE(order, QStringList({"first", "second", "waiting"}));
        QVERIFY(!worker.isBusy());
    }
};

QTEST_GUILESS_MAIN(TestLinkWorker)
#include "tst_linkworker.moc"
