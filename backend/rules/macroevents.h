// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QElapsedTimer>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

// The event list of the macro being edited, with the roles `type` (0 delay, 1/2 key press/release,
// 3/4 mouse button press/release) and `info` (milliseconds for a delay, else the key's name). It
// records key events with the pauses between them and keeps every change within what one macro
// slot of the mouse holds.
class MacroEvents : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY eventsChanged)
    Q_PROPERTY(int encodedLength READ encodedLength NOTIFY eventsChanged)
    // True when the list takes no more events.
    Q_PROPERTY(bool full READ full NOTIFY eventsChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    // Recording puts the pause before each key event in as a delay row.
    Q_PROPERTY(bool recordDelays MEMBER m_recordDelays NOTIFY recordDelaysChanged)

public:
    enum Role { TypeRole = Qt::UserRole + 1, InfoRole };
    // The list grows only while its encoded form is shorter than this.
    static constexpr int kLengthLimit = 126;
    static constexpr int kTickMs = 10;
    static constexpr int kInsertedDelayMs = 50;
    static constexpr int kMaxDelayMs = 65535;

    explicit MacroEvents(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_events.size()); }
    int encodedLength() const;
    bool full() const { return encodedLength() >= kLengthLimit; }
    bool recording() const { return m_timer.isActive(); }

    // The stored "type,info" strings, without the repeat count.
    Q_INVOKABLE QStringList stored() const { return m_events; }
    Q_INVOKABLE void load(const QStringList &events);
    Q_INVOKABLE void clear() { load({}); }

    // Clears the list and counts the pause from here on in 10-ms ticks.
    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void stopRecording();
    // One key event from the keyboard; usages from 0xF0 are the mouse's buttons. False when the
    // list is full and the event was dropped.
    Q_INVOKABLE bool record(bool isDown, int usage, const QString &name);
    // One period of the recording timer. A busy event loop delivers late periods as one, so the
    // count also catches up with the time that really passed since the last event.
    void tick();

    Q_INVOKABLE bool remove(int row);
    // A 50 ms delay before row; the new row's position, or -1 when the list is full.
    Q_INVOKABLE int insertDelay(int row);
    // A press and then a release of the key name before row, or after it when row is the last
    // event (or no row). False when the list is full.
    Q_INVOKABLE bool insertKey(int row, const QString &name);
    // A press and then a release of the mouse button name ("MS-L") right after row. False when the
    // list is full.
    Q_INVOKABLE bool insertButton(int row, const QString &name);
    // New milliseconds for the delay at row; false (nothing changed) unless text is a whole number
    // 0-65535 and the macro still fits the mouse.
    Q_INVOKABLE bool setDelay(int row, const QString &text);

signals:
    void eventsChanged();
    void recordingChanged();
    void recordDelaysChanged();

private:
    // Takes candidate as the new list when the mouse can hold it.
    bool replace(const QStringList &candidate);
    bool insertPair(int at, int pressType, const QString &name);
    void catchUpTicks();

    QStringList m_events;
    QTimer m_timer;
    int m_ticks = 0;
    QElapsedTimer m_sinceLastEvent;
    bool m_capped = false;
    bool m_recordDelays = false;
};
