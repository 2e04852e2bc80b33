// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <mutex>
#include <queue>

// Runs the window's operations on the mouse (a save, a profile switch, a factory reset, reading the
// profile images of a new mouse) on a thread of its own, one at a time, so that the window goes on
// drawing and answering while the mouse takes them; most of an operation is the protocol's own
// waits. An operation is a job run whole on the worker thread; it reports the step it is at, and
// when it has ended a follow-up runs on the thread that started it (the GUI thread), where the
// result is shown and stored state is taken up.
//
// While an operation runs no second one starts: start() refuses it. Whatever else would touch the
// link (a device check after a hotplug) waits with whenIdle() until the running operation ended.
class LinkWorker : public QObject
{
    Q_OBJECT
    // An operation runs.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // The step the running operation is at, 1 ... steps; 0 before its first step.
    Q_PROPERTY(int step READ step NOTIFY progressChanged)
    Q_PROPERTY(int steps READ steps NOTIFY progressChanged)
    Q_PROPERTY(QString stepName READ stepName NOTIFY progressChanged)

public:
    using Job = std::function<void()>;

    explicit LinkWorker(QObject *parent = nullptr);
    // Waits for the running operation to end; its follow-up does not run.
    ~LinkWorker() override;

    bool isBusy() const { return m_busy; }
    int step() const { return m_step; }
    int steps() const { return m_steps; }
    QString stepName() const { return m_stepName; }

    // Runs job on the worker thread, then done (which may be empty) on this object's thread. False,
    // and nothing runs, while another operation runs.
    bool start(Job job, Job done);
    // Runs fn on this object's thread now when no operation runs, else after the running one's
    // follow-up, in the order asked.
    void whenIdle(Job fn);
    // For the running job, on the worker thread: it starts step (1 ... steps), named for people.
    void reportStep(int step, int steps, const QString &name);
    // Whether the caller runs on the worker thread (a job).
    bool isWorkerThread() const { return QThread::currentThread() == &m_thread; }

signals:
    void busyChanged();
    void progressChanged();
    // Each step the running operation starts, in order, on this object's thread.
    void stepStarted(int step, int steps, const QString &name);

private:
    // Passes the hand-over lock: what the posting thread wrote is seen here.
    void takeUp();
    void finish(const Job &done);
    void runWaiting();

    QThread m_thread;
    // Lives on the worker thread; the jobs are queued to it.
    QObject m_context;
    bool m_busy = false;
    int m_step = 0;
    int m_steps = 0;
    QString m_stepName;
    std::queue<Job> m_waiting;
    // Jobs, steps and follow-ups cross between the threads through Qt's event queue, whose lock the
    // thread checks cannot see (Qt is not built with them). Each crossing is also posted while this
    // lock is held and taken up after passing it, which they can see.
    std::mutex m_handOver;
};
