// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QHash>

class QLocalServer;
class QLocalSocket;
class QTimer;

// What one local peer may cost a listening program. Any process of the user can connect, so a peer
// that connects and sends nothing, trickles, announces a huge message or connects hundreds of times
// is dropped instead of holding time and memory.
struct PeerLimits
{
    int maxConnections = 8;
    // Time a peer has for each complete message, counted from its connection or its previous message.
    int timeLimitMs = 5000;
    // The most bytes one message may take, its header included; the socket never buffers more.
    qint64 maxMessageBytes = 0;
};

// The connections of one QLocalServer under PeerLimits. Reading the messages is the owner's: it is
// told when a peer has bytes, restarts the peer's clock after each complete message and drops peers
// whose message is refused.
class PeerConnections : public QObject
{
    Q_OBJECT

public:
    PeerConnections(QLocalServer *server, const PeerLimits &limits, const QLoggingCategory &log,
                    QObject *parent = nullptr);

    int count() const { return int(m_peers.size()); }
    // Gives peer its full time limit again, for its next message.
    void restartClock(QLocalSocket *peer);
    // Disconnects peer at once; why goes to the log.
    void drop(QLocalSocket *peer, const QString &why);

signals:
    void readyRead(QLocalSocket *peer);

private:
    void accept();
    void forget(QLocalSocket *peer);

    QLocalServer *m_server;
    PeerLimits m_limits;
    const QLoggingCategory &m_log;
    QHash<QLocalSocket *, QTimer *> m_peers;  // each peer's clock
};
