// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

#include <cerrno>
#include <sys/prctl.h>
#include <time.h>

namespace {
std::atomic<Clock *> g_installed{nullptr};

constexpr qint64 kNsPerSecond = 1000000000;

// The clock the waits sleep on, so a deadline read from it is one they keep.
qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

// The kernel may add its default slack of 50 us to a sleeping thread's wake-up; on the 8 ms gaps
// between commands that alone is more than half a percent. Waits ask for exact wake-ups and give
// the thread its own slack back afterwards.
class ExactWakeUps
{
public:
    ExactWakeUps()
        : m_saved(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0))
    {
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    }
    ~ExactWakeUps()
    {
        if (m_saved > 0)
            prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(m_saved), 0, 0, 0);
    }
    ExactWakeUps(const ExactWakeUps &) = delete;
    ExactWakeUps &operator=(const ExactWakeUps &) = delete;

private:
    int m_saved;
};
} // namespace

Clock &Clock::instance()
{
    static SystemClock system;
    Clock *installed = g_installed.load();
    return installed ? *installed : system;
}

void Clock::install(Clock *clock)
{
    g_installed.store(clock);
}

SystemClock::SystemClock()
    : m_startNs(monotonicNs())
{
}

qint64 SystemClock::nowMs() const
{
    return (monotonicNs() - m_startNs) / 1000000;
}

ClockMark SystemClock::mark() const
{
    return {monotonicNs()};
}

void SystemClock::sleepMs(int ms)
{
    sleepMsSince(mark(), ms);
}

void SystemClock::sleepMsSince(ClockMark since, int ms)
{
    if (ms <= 0)
        return;
    const qint64 deadline = since.afterMs(ms).ns;
    const timespec until{time_t(deadline / kNsPerSecond), long(deadline % kNsPerSecond)};
    ExactWakeUps exact;
    // A signal interrupts the sleep; the retry keeps the same deadline, so the wait is neither
    // cut short nor lengthened by it.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void VirtualClock::sleepMs(int ms)
{
    m_now += ms;
    QMutexLocker lock(&m_mutex);
    m_sleeps.append(ms);
}

QList<int> VirtualClock::takeSleeps()
{
    QMutexLocker lock(&m_mutex);
    QList<int> taken;
    taken.swap(m_sleeps);
    return taken;
}
