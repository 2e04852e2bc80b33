// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QList>
#include <QtGlobal>
#include <atomic>

// A moment on a clock's time line that a later wait can be measured from.
struct ClockMark
{
    qint64 ns = 0;
    ClockMark afterMs(int ms) const { return {ns + qint64(ms) * 1000000}; }
};

// Every fixed wait of the device link (8 ms busy passes, 128 ms settles, 120 ms between reports,
// data-phase read time-outs) goes through the installed clock. The program runs on SystemClock; tests
// install a VirtualClock, which returns at once, advances its time and remembers the schedule.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    virtual ClockMark mark() const = 0;
    virtual void sleepMs(int ms) = 0;
    // Waits until ms after since: what was done after the mark counts toward the wait, so the wait
    // still ends at least ms after the marked moment but that work is not added on top. A mark
    // older than ms returns at once.
    virtual void sleepMsSince(ClockMark since, int ms) = 0;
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
    ClockMark mark() const override;
    void sleepMs(int ms) override;
    void sleepMsSince(ClockMark since, int ms) override;
    bool isRealTime() const override { return true; }

private:
    qint64 m_startNs;
};

class VirtualClock : public Clock
{
public:
    qint64 nowMs() const override { return m_now.load(); }
    ClockMark mark() const override { return {m_now.load() * 1000000}; }
    void sleepMs(int ms) override;
    // Virtual time passes only in sleeps, so no work lies between a mark and its wait: the wait is
    // recorded and taken whole.
    void sleepMsSince(ClockMark, int ms) override { sleepMs(ms); }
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
