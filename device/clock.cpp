#include "clock.h"

#include <QThread>
#include <chrono>

namespace {
std::atomic<Clock *> g_installed{nullptr};

qint64 monotonicNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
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

void SystemClock::sleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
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
