#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "ospra.instance")

namespace {

QString runtimeDirectory()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

// The receiver answers every complete message with this byte, so the sender knows it was taken.
constexpr char kAck = '\x06';

} // namespace

QString SingleInstance::idFor(const QString &executablePath, const QString &extra)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QDir::cleanPath(executablePath).toUtf8());
    hash.addData(QByteArray::number(uint(getuid())));
    hash.addData(extra.toUtf8());
    return QStringLiteral("ospra-") + QString::fromLatin1(hash.result().toHex().left(16));
}

SingleInstance::SingleInstance(const QString &id, const QString &directory, QObject *parent)
    : QObject(parent)
    , m_socketName(QDir(directory.isEmpty() ? runtimeDirectory() : directory).absoluteFilePath(id + QStringLiteral(".socket")))
    , m_lock(QDir(directory.isEmpty() ? runtimeDirectory() : directory).absoluteFilePath(id + QStringLiteral(".lock")))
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
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    if (!m_server->listen(m_socketName))
        qCWarning(lcInstance) << "cannot listen on" << m_socketName << ":" << m_server->errorString();
    return false;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QString message;
            in >> message;
            if (!in.commitTransaction())
                return;  // the rest is still on its way
            socket->write(&kAck, 1);
            socket->flush();
            emit messageReceived(message);
        });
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
