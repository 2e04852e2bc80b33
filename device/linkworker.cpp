// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkworker.h"

LinkWorker::LinkWorker(QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("ospra-link"));
    m_context.moveToThread(&m_thread);
    m_thread.start();
}

LinkWorker::~LinkWorker()
{
    // Jobs still queued behind the running one are dropped with the thread's event loop.
    m_thread.quit();
    m_thread.wait();
}

bool LinkWorker::start(Job job, Job done)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_step = 0;
    m_steps = 0;
    m_stepName.clear();
    emit busyChanged();
    emit progressChanged();
    const std::lock_guard<std::mutex> posting(m_handOver);
    QMetaObject::invokeMethod(
        &m_context,
        [this, job = std::move(job), done = std::move(done)] {
            takeUp();
            job();
            const std::lock_guard<std::mutex> posting(m_handOver);
            QMetaObject::invokeMethod(
                this,
                [this, done] {
                    takeUp();
                    finish(done);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

void LinkWorker::reportStep(int step, int steps, const QString &name)
{
    const std::lock_guard<std::mutex> posting(m_handOver);
    QMetaObject::invokeMethod(
        this,
        [this, step, steps, name] {
            takeUp();
            m_step = step;
            m_steps = steps;
            m_stepName = name;
            emit progressChanged();
            emit stepStarted(step, steps, name);
        },
        Qt::QueuedConnection);
}

void LinkWorker::takeUp()
{
    const std::lock_guard<std::mutex> taken(m_handOver);
}

void LinkWorker::finish(const Job &done)
{
    m_busy = false;
    m_step = 0;
    m_steps = 0;
    m_stepName.clear();
    // The follow-up sees the worker idle, so it may start the next operation of a sequence, as may
    // what waited; the worker says it is idle only when none started.
    if (done)
        done();
    runWaiting();
    if (!m_busy) {
        emit busyChanged();
        emit progressChanged();
    }
}

void LinkWorker::whenIdle(Job fn)
{
    m_waiting.push(std::move(fn));
    runWaiting();
}

void LinkWorker::runWaiting()
{
    while (!m_busy && !m_waiting.empty()) {
        Job next = std::move(m_waiting.front());
        m_waiting.pop();
        next();
    }
}
