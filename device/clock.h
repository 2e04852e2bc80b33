#pragma once

#include <QMutex>
#include <QList>
#include <QtGlobal>
#include <atomic>

// Every fixed wait of the device link (8 ms busy passes, 128 ms settles, 120 ms between reports,
// 500 ms read time-outs) goes through the installed clock. The program runs on SystemClock; tests
// install a VirtualClock, which returns at once, advances its time and remembers the schedule.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    virtual void sleepMs(int ms) = 0;
    // True when waits really take time, so a blocked read may wait on the wall clock.
    virtual bool isRealTime() const = 0;

    static Clock &instance();
    // Installs a clock for the whole process; nullptr restores the system clock. Not owned.
    static void install(Clock *clock);
};

class SystemClock : public Clock
{
public:
    SystemClock();
    qint64 nowMs() const override;
    void sleepMs(int ms) override;
    bool isRealTime() const override { return true; }

private:
    qint64 m_startNs;
};

class VirtualClock : public Clock
{
public:
    qint64 nowMs() const override { return m_now.load(); }
    void sleepMs(int ms) override;
    bool isRealTime() const override { return false; }

    void advance(int ms) { m_now += ms; }
    // The sleeps taken since the last take, in order.
    QList<int> takeSleeps();

private:
    std::atomic<qint64> m_now{0};
    mutable QMutex m_mutex;
    QList<int> m_sleeps;
};

// Installs a clock for one scope (tests).
class ScopedClock
{
public:
    explicit ScopedClock(Clock *clock) { Clock::install(clock); }
    ~ScopedClock() { Clock::install(nullptr); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};
