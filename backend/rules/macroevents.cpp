// SPDX-License-Identifier: GPL-3.0-or-later
#include "macroevents.h"

#include "macroencoder.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMacroEdit, "ospra.macroedit")

namespace {

// Usages from here up count as mouse buttons in record.
constexpr int kFirstButtonUsage = 0xF0;

// Builds the stored form "type,info": type 1 with "A" gives "1,A".
QString storedEvent(int type, const QString &info)
{
    return QString::number(type) + QLatin1Char(',') + info;
}

int typeOf(const QString &stored)
{
    // Only the text before the first comma is the type. data's section from index 1 returns the
    // rest, commas included.
    return stored.section(QLatin1Char(','), 0, 0).toInt();
}

} // namespace

MacroEvents::MacroEvents(QObject *parent)
    : QAbstractListModel(parent)
{
    // The precise timer keeps periods near 10 ms, and catchUpTicks covers the periods it still
    // misses.
    m_timer.setInterval(kTickMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MacroEvents::tick);
}

int MacroEvents::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant MacroEvents::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const QString &stored = m_events.at(index.row());
    if (role == TypeRole)
        return typeOf(stored);
    if (role == InfoRole)
        return stored.section(QLatin1Char(','), 1);
    return {};
}

QHash<int, QByteArray> MacroEvents::roleNames() const
{
    return {{TypeRole, "type"}, {InfoRole, "info"}};
}

int MacroEvents::encodedLength() const
{
    return MacroEncoder::encodedLength(m_events);
}

void MacroEvents::load(const QStringList &events)
{
    // The whole list is reset, and eventsChanged then lets count, full and encodedLength be read
    // again.
    beginResetModel();
    m_events = events;
    endResetModel();
    emit eventsChanged();
}

bool MacroEvents::replace(const QStringList &candidate)
{
    // A long pause adds four bytes at once, so a list under the limit can still outgrow the slot;
    // the mouse would refuse it and keep the macro's previous form.
    const int length = MacroEncoder::encodedLength(candidate);
    // The hard bound is the slot size. kLengthLimit only decides full(), which stops growth
    // earlier.
    if (length > MacroEncoder::kBlockSize) {
        qCDebug(lcMacroEdit) << "macro edit refused: it would take" << length << "bytes, the mouse holds"
                         << MacroEncoder::kBlockSize;
        return false;
    }
    load(candidate);
    return true;
}

void MacroEvents::startRecording()
{
    // Goes through load, so views see the empty list before recording starts.
    clear();
    m_ticks = 0;
    m_sinceLastEvent.start();
    // A new recording may take events again after an earlier one was capped.
    m_capped = false;
    m_timer.start();
    emit recordingChanged();
}

void MacroEvents::tick()
{
    ++m_ticks;
    catchUpTicks();
}

void MacroEvents::catchUpTicks()
{
    if (m_sinceLastEvent.isValid())
        m_ticks = int(qMax<qint64>(m_ticks, m_sinceLastEvent.elapsed() / kTickMs));
}

void MacroEvents::stopRecording()
{
    // recordingChanged is emitted only when a recording really stops.
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    emit recordingChanged();
}

bool MacroEvents::record(bool isDown, int usage, const QString &name)
{
    if (m_capped || full())
        return false;
    catchUpTicks();
    QStringList candidate = m_events;
    // The first event gets no delay row. Later pauses are ticks times 10 ms, so 23 ticks store
    // "230".
    if (!candidate.isEmpty() && m_recordDelays)
        candidate << storedEvent(MacroEncoder::Delay, QString::number(qint64(m_ticks) * kTickMs));
    const bool isButton = usage >= kFirstButtonUsage;
    const int type = isDown ? (isButton ? MacroEncoder::ButtonPress : MacroEncoder::KeyPress)
                            : (isButton ? MacroEncoder::ButtonRelease : MacroEncoder::KeyRelease);
    candidate << storedEvent(type, name);
    // The pause restarts from this event even when the candidate is refused below.
    m_ticks = 0;
    m_sinceLastEvent.start();
    // Once one event is dropped, later ones would record a release without its press.
    m_capped = !replace(candidate);
    return !m_capped;
}

bool MacroEvents::remove(int row)
{
    if (row < 0 || row >= count())
        return false;
    QStringList candidate = m_events;
    candidate.removeAt(row);
    // Removing a key can merge two pauses into one long pause.
    return replace(candidate);
}

int MacroEvents::insertDelay(int row)
{
    if (full())
        return -1;
    // An index out of range appends the delay at the end.
    const int at = (row < 0 || row > count()) ? count() : row;
    QStringList candidate = m_events;
    candidate.insert(at, storedEvent(MacroEncoder::Delay, QString::number(kInsertedDelayMs)));
    return replace(candidate) ? at : -1;
}

bool MacroEvents::insertPair(int at, int pressType, const QString &name)
{
    if (full())
        return false;
    QStringList candidate = m_events;
    // Both inserts use the same index: the release (pressType + 1) goes in first, and the press is
    // then put in front of it, giving press and then release.
    candidate.insert(at, storedEvent(pressType + 1, name));
    candidate.insert(at, storedEvent(pressType, name));
    return replace(candidate);
}

bool MacroEvents::insertKey(int row, const QString &name)
{
    // A row at or past the last event, or no row, appends the pair. With an empty list, count() -
    // 1 is -1, so every row appends.
    const int at = (row < 0 || row >= count() - 1) ? count() : row;
    return insertPair(at, MacroEncoder::KeyPress, name);
}

bool MacroEvents::insertButton(int row, const QString &name)
{
    // The pair goes after row, so row 2 puts the press at 3 and the release at 4.
    const int at = (row < 0 || row >= count()) ? count() : row + 1;
    return insertPair(at, MacroEncoder::ButtonPress, name);
}

bool MacroEvents::setDelay(int row, const QString &text)
{
    // Only delay rows take new milliseconds.
    if (row < 0 || row >= count() || typeOf(m_events.at(row)) != MacroEncoder::Delay)
        return false;
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    if (!ok || ms < 0 || ms > kMaxDelayMs)
        return false;
    QStringList candidate = m_events;
    candidate[row] = storedEvent(MacroEncoder::Delay, QString::number(ms));
    return replace(candidate);
}
