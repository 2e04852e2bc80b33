// SPDX-License-Identifier: GPL-3.0-or-later
#include "peerconnections.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

PeerConnections::PeerConnections(QLocalServer *server, const PeerLimits &limits, const QLoggingCategory &log,
                                 QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_limits(limits)
    , m_log(log)
{
    connect(m_server, &QLocalServer::newConnection, this, &PeerConnections::accept);
}

void PeerConnections::accept()
{
    while (QLocalSocket *peer = m_server->nextPendingConnection()) {
        if (count() >= m_limits.maxConnections) {
            qCWarning(m_log) << "refused a connection:" << count() << "peers are connected already";
            peer->abort();
            peer->deleteLater();
            continue;
        }
        peer->setReadBufferSize(m_limits.maxMessageBytes);
        auto *clock = new QTimer(peer);
        m_peers.insert(peer, clock);
        clock->setSingleShot(true);
        clock->setInterval(m_limits.timeLimitMs);
        connect(clock, &QTimer::timeout, this, [this, peer] {
            drop(peer, QStringLiteral("no complete message within %1 ms").arg(m_limits.timeLimitMs));
        });
        clock->start();
        connect(peer, &QLocalSocket::disconnected, this, [this, peer] { forget(peer); });
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { emit readyRead(peer); });
        if (peer->bytesAvailable() > 0)
            emit readyRead(peer);
    }
}

void PeerConnections::restartClock(QLocalSocket *peer)
{
    if (QTimer *clock = m_peers.value(peer))
        clock->start();
}

void PeerConnections::drop(QLocalSocket *peer, const QString &why)
{
    qCWarning(m_log).noquote() << "dropped a peer:" << why;
    peer->abort();
    // abort() reports the disconnection only for a socket that was still connected.
    forget(peer);
}

void PeerConnections::forget(QLocalSocket *peer)
{
    if (!m_peers.remove(peer))
        return;
    peer->disconnect(this);
    peer->deleteLater();
}
