// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include "peerconnections.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "ospra.instance")

namespace {

// A message is a QDataStream QString: its byte count (0xFFFFFFFF for a null string), then UTF-16.
constexpr int LengthSize = 4;
constexpr quint32 NullString = 0xFFFFFFFF;
constexpr int MaxConnections = 4;
constexpr int TimeLimitMs = 5000;

// The receiver answers every complete message with this byte, so the sender knows it was taken.
constexpr char kAck = '\x06';

} // namespace

QString SingleInstance::idFor(const QString &dataRoot)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(uint(getuid())));
    // A directory that does not exist yet has no links to resolve.
    const QFileInfo dir(dataRoot);
    const QString canonical = dir.canonicalFilePath();
    hash.addData((canonical.isEmpty() ? QDir::cleanPath(dir.absoluteFilePath()) : canonical).toUtf8());
    return QStringLiteral("ospra-") + QString::fromLatin1(hash.result().toHex().left(16));
}

SingleInstance::SingleInstance(const QString &id, const QString &directory, QObject *parent)
    : QObject(parent)
    , m_socketName(QDir(directory).absoluteFilePath(id + QStringLiteral(".socket")))
    , m_lock(QDir(directory).absoluteFilePath(id + QStringLiteral(".lock")))
{
    // A running instance keeps its lock however old it is; only a dead owner makes it stale.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_primary)
        m_lock.unlock();
}

bool SingleInstance::isRunning()
{
    if (m_primary)
        return false;
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            return true;
        // Without a usable lock directory there is no way to tell; run rather than refuse to start.
        qCWarning(lcInstance) << "cannot create the instance lock" << m_socketName << "- running unguarded";
        return false;
    }
    m_primary = true;
    // A socket file left by a crashed instance would make listen() fail.
    QLocalServer::removeServer(m_socketName);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_peers = new PeerConnections(m_server.get(), {MaxConnections, TimeLimitMs, LengthSize + MaxMessageBytes},
                                  lcInstance(), m_server.get());
    connect(m_peers, &PeerConnections::readyRead, this, &SingleInstance::readFrom);
    if (!m_server->listen(m_socketName))
        qCWarning(lcInstance) << "cannot listen on" << m_socketName << ":" << m_server->errorString();
    return false;
}

void SingleInstance::readFrom(QLocalSocket *peer)
{
    // Only the length is looked at until the whole message is in; nothing is parsed twice.
    while (peer->bytesAvailable() >= LengthSize) {
        const quint32 length = qFromBigEndian<quint32>(peer->peek(LengthSize).constData());
        const qint64 size = length == NullString ? 0 : length;
        if (size > MaxMessageBytes || size % 2 != 0) {
            m_peers->drop(peer, QStringLiteral("refused a message of %1 bytes").arg(length));
            return;
        }
        if (peer->bytesAvailable() < LengthSize + size)
            return;
        QDataStream in(peer->read(LengthSize + size));
        QString message;
        in >> message;
        peer->write(&kAck, 1);
        peer->flush();
        m_peers->restartClock(peer);
        emit messageReceived(message);
    }
}

bool SingleInstance::sendMessage(const QString &message, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running instance may still be starting up: try again until the deadline.
    for (;;) {
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(int(qMax<qint64>(0, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired()) {
            qCDebug(lcInstance) << "no running instance answers on" << m_socketName;
            return false;
        }
        socket.abort();
        QThread::msleep(50);
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << message;
    socket.write(bytes);
    if (!socket.waitForBytesWritten(int(qMax<qint64>(0, deadline.remainingTime()))))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(qMax<qint64>(0, deadline.remainingTime())))) {
            qCDebug(lcInstance) << "the running instance did not confirm the message";
            return false;
        }
    }
    return socket.read(1) == QByteArray(1, kAck);
}
