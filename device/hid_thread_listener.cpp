// SPDX-License-Identifier: GPL-3.0-or-later
#include "hid_thread.h"

#include "commandrunner.h"
#include "deviceview.h"
#include "hidio.h"

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcListener, "ospra.listener")

namespace {
const QString kDefaultStageNotice = QStringLiteral("DPI Switch to");
constexpr int kStageNotices = 8;
} // namespace

bool Hid_Thread::setKeyOptionBit(const KeyOptionBit &option)
{
    if (!option.read || !option.write)
        return false;
    CommandRunner runner(*this);
    CommandArgs options(int(option.read->params.size()));
    if (!runner.run(*option.read, options))
        return false;
    // The bytes read are the bytes written back, in the same order.
    if (option.byte < 0 || option.byte >= options.size() || options.at(option.byte).isEmpty())
        return false;
    options[option.byte][0] = char(uchar(options.at(option.byte).at(0)) | option.bit);
    return runner.run(*option.write, options);
}

Hid_Thread::ListenerStart Hid_Thread::startListener(int index, const KeyOptionBit &stageReports)
{
    stopListener();
    // Two tasks must never share the event interface; the old one ends as soon as it is woken.
    waitForListener();
    m_listenerWake.drain();
    // From here on a removal the old task reported is stale, even one delivered while the commands
    // below wait for their replies.
    const quint64 connection = ++m_listenerConnection;

    const QByteArray eventPath = pathOf(index, true);
    if (eventPath.isEmpty() || !m_io) {
        qCWarning(lcListener) << "device entry" << index << "has no event interface; stage changes are not reported";
        return ListenerStart::NoEventInterface;
    }
    // A refused open is not an unplug: the mouse is there, this user may not read its events.
    std::shared_ptr<HidDevice> events = m_io->open(eventPath);
    if (!events) {
        const bool denied = m_io->lastOpenDenied();
        qCWarning(lcListener).noquote() << "event interface not opened:" << m_io->lastError();
        return denied ? ListenerStart::Denied : ListenerStart::Failed;
    }

    if (!setKeyOptionBit(stageReports)) {
        // Options that were never read are not written back: that would overwrite the mouse's settings.
        qCWarning(lcListener) << "key options not read or not written; the mouse may not report stage changes";
    }

    m_listenerRunning.store(true);
    m_listener = QtConcurrent::run(&Hid_Thread::listenDeviceEvents, this, uint(index), std::move(events), connection);
    return ListenerStart::Started;
}

void Hid_Thread::stopListener()
{
    m_listenerRunning.store(false);
    m_listenerWake.signal();
}

void Hid_Thread::waitForListener()
{
    m_listener.waitForFinished();
}

void Hid_Thread::setStageNoticeTexts(const QStringList &texts)
{
    QMutexLocker lock(&m_noticeMutex);
    m_stageNoticeTexts = texts;
}

QString Hid_Thread::stageNotice(int stage) const
{
    const int slot = stage >= 1 && stage < kStageNotices ? stage - 1 : kStageNotices - 1;
    QMutexLocker lock(&m_noticeMutex);
    const QString text = m_stageNoticeTexts.value(slot);
    return text.isEmpty() ? kDefaultStageNotice : text;
}

// Runs on a pool thread. It touches nothing of the link but its own event handle and the flag; the
// device list and the view are the GUI thread's and are reached through queued calls.
void Hid_Thread::listenDeviceEvents(uint index, const std::shared_ptr<HidDevice> &events, quint64 connection)
{
    // Sleeps in the read until a report comes, the interface goes away or a stop wakes it.
    uchar report[4] = {};
    int got = 0;
    while (got >= 0 && m_listenerRunning.load()) {
        got = events->readOrWake(report, int(sizeof report), m_listenerWake.fd());
        if (got == 4 && report[0] == 0x06 && report[1] == 0x07 && m_listenerRunning.load()) {
            const int stage = report[3];
            QMetaObject::invokeMethod(this, [this, stage] { deliverStageChange(stage); }, Qt::QueuedConnection);
        }
    }
    // Only a listener still wanted may touch the view; one being stopped just ends.
    if (got < 0 && m_listenerRunning.exchange(false)) {
        qCDebug(lcListener).noquote() << "Device removed";
        QMetaObject::invokeMethod(this, [this, index, connection] { deliverRemoval(index, connection); },
                                  Qt::QueuedConnection);
    }
}

void Hid_Thread::deliverStageChange(int stage)
{
    if (!m_view || !m_listenerRunning.load())
        return;
    m_view->stageChanged(stage);
    m_view->showNotice(stageNotice(stage) + QLatin1Char(' '));
}

void Hid_Thread::deliverRemoval(uint index, quint64 connection)
{
    if (connection != m_listenerConnection) {
        qCDebug(lcListener) << "a removal from before the listener was started again is dropped";
        return;
    }
    forgetPath(int(index), true);
    if (m_view)
        m_view->deviceRemoved();
}
