// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <sys/prctl.h>
#include <thread>

namespace {

// The signal handler writes only this atomic flag, which the test reads after the sleep.
std::atomic<bool> g_signalled{false};

void noteSignal(int)
{
    g_signalled = true;
}

// Room for a loaded machine to wake a thread late.
constexpr qint64 kLateAllowanceMs = 30;

} // namespace

class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    // Expected second waits: 50 ms when no work was done, 80-60 = 20 ms left, and 0 when 100 ms of
    // work already passed the 50 ms wait, which qMax clamps to 0.
    void systemWaitsCountFromTheMark_data()
    {
        QTest::addColumn<int>("workMs");
        QTest::addColumn<int>("waitMs");
        QTest::newRow("nothing done since the mark") << 0 << 50;
        QTest::newRow("part of the wait done") << 60 << 80;
        QTest::newRow("more done than the wait") << 100 << 50;
    }
    void systemWaitsCountFromTheMark()
    {
        QFETCH(int, workMs);
        QFETCH(int, waitMs);
        // The caller's own timer slack survives the exact wake-ups the waits ask for.
        constexpr unsigned long kCallerSlackNs = 200000;
        // The slack is set on this thread so the check at the end can show the waits left it
        // unchanged.
        prctl(PR_SET_TIMERSLACK, kCallerSlackNs, 0, 0, 0);

        SystemClock clock;
        QElapsedTimer sinceMark;
        const ClockMark mark = clock.mark();
        sinceMark.start();
        clock.sleepMs(workMs);
        QElapsedTimer waiting;
        waiting.start();
        clock.sleepMsSince(mark, waitMs);

        // The whole span from the mark must cover the wait, however the work was split.
        QVERIFY(sinceMark.elapsed() >= waitMs);
        // The second wait may cover only what remains after the work, plus the late allowance.
        QVERIFY2(waiting.elapsed() < qMax(0, waitMs - workMs) + kLateAllowanceMs,
                 qPrintable(QStringLiteral("waited %1 ms").arg(waiting.elapsed())));
        QCOMPARE(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), int(kCallerSlackNs));
    }

    void interruptedSystemWaitKeepsItsLength()
    {
        struct sigaction action = {};
        action.sa_handler = noteSignal;  // no SA_RESTART: the signal does interrupt the sleep
        struct sigaction previous = {};
        QCOMPARE(sigaction(SIGUSR1, &action, &previous), 0);
        // The flag is global and outlives test functions, so it is cleared before this run.
        g_signalled = false;

        SystemClock clock;
        const pthread_t sleeper = pthread_self();
        std::thread interrupter([sleeper] {
            // 10 ms lands the signal well inside the 60 ms sleep.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            pthread_kill(sleeper, SIGUSR1);
        });
        QElapsedTimer timer;
        timer.start();
        clock.sleepMs(60);
        const qint64 waited = timer.elapsed();
        // The thread is joined before the old handler comes back, so the signal cannot arrive
        // under a disposition that would end the process.
        interrupter.join();
        sigaction(SIGUSR1, &previous, nullptr);

        // Without this, a signal that never arrived would let the length check pass without
        // testing an interrupted sleep.
        QVERIFY(g_signalled);
        QVERIFY2(waited >= 60, qPrintable(QStringLiteral("waited %1 ms").arg(waited)));
    }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "tst_clock.moc"
