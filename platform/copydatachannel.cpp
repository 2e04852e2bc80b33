// SPDX-License-Identifier: GPL-3.0-or-later
#include "copydatachannel.h"

#include "peerconnections.h"
#include "runtimedirectory.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QtEndian>

Q_LOGGING_CATEGORY(lcCopyData, "ospra.copydata")

namespace {

constexpr int HeaderSize = 8 + 4;  // dwData, cbData, both big-endian
constexpr int AnswerSize = 8;
constexpr int LongestReadableTitle = 64;

QByteArray header(const CopyDataMessage &message)
{
    QByteArray bytes(HeaderSize, '\0');
    qToBigEndian<quint64>(message.dwData, bytes.data());
    qToBigEndian<quint32>(message.cbData, bytes.data() + 8);
    return bytes;
}

bool waitFor(QLocalSocket &socket, qint64 bytes, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (socket.bytesAvailable() < bytes) {
        const int left = timeoutMs < 0 ? -1 : int(qMax<qint64>(0, timeoutMs - timer.elapsed()));
        if (left == 0 || !socket.waitForReadyRead(left))
            return false;
    }
    return true;
}

} // namespace

QString copyDataServerName(const QString &title, QString *why)
{
    const QString directory = privateRuntimeDirectory(why);
    if (directory.isEmpty())
        return {};
    QByteArray encoded = title.toUtf8().toPercentEncoding();
    // Socket paths are short; long titles are named by their hash instead.
    if (encoded.size() > LongestReadableTitle)
        encoded = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex();
    return directory + QLatin1String("/copydata-") + QString::fromLatin1(encoded);
}

CopyDataServer::CopyDataServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
    , m_peers(new PeerConnections(m_server, {MaxConnections, TimeLimitMs, HeaderSize + MaxDataSize}, lcCopyData(), this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_peers, &PeerConnections::readyRead, this, &CopyDataServer::readFrom);
}

CopyDataServer::~CopyDataServer()
{
    close();
}

bool CopyDataServer::listen(const QString &title)
{
    close();
    QString why;
    const QString name = copyDataServerName(title, &why);
    if (name.isEmpty()) {
        qCWarning(lcCopyData).noquote() << "cannot receive messages:" << why;
        return false;
    }
    // Listening replaces whatever socket has the name, so look for a live receiver first.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(1000)) {
        qCWarning(lcCopyData) << "another program receives messages for the window title" << title;
        return false;
    }
    QLocalServer::removeServer(name);
    if (m_server->listen(name))
        return true;
    qCWarning(lcCopyData) << "cannot receive messages on" << name << ":" << m_server->errorString();
    return false;
}

void CopyDataServer::close()
{
    m_server->close();
}

QString CopyDataServer::fullServerName() const
{
    return m_server->fullServerName();
}

void CopyDataServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

int CopyDataServer::connectionCount() const
{
    return m_peers->count();
}

void CopyDataServer::readFrom(QLocalSocket *socket)
{
    while (socket->bytesAvailable() >= HeaderSize) {
        const QByteArray head = socket->peek(HeaderSize);
        CopyDataMessage message;
        message.dwData = qFromBigEndian<quint64>(head.constData());
        message.cbData = qFromBigEndian<quint32>(head.constData() + 8);
        if (message.cbData > MaxDataSize) {
            m_peers->drop(socket, QStringLiteral("refused a message of %1 bytes").arg(message.cbData));
            return;
        }
        if (socket->bytesAvailable() < HeaderSize + qint64(message.cbData))
            return;
        socket->skip(HeaderSize);
        message.data = socket->read(message.cbData);

        const bool handled = m_handler && m_handler(message);
        QByteArray answer(AnswerSize, '\0');
        qToBigEndian<qint64>(handled ? 1 : 0, answer.data());
        socket->write(answer);
        socket->flush();
        m_peers->restartClock(socket);
    }
}

CopyDataSendResult sendCopyDataMessage(const QString &title, const CopyDataMessage &message,
                                       const CopyDataServer *exclude, int timeoutMs)
{
    const QString name = copyDataServerName(title);
    if (name.isEmpty())
        return {CopyDataSendResult::NoWindow, 0};
    if (exclude && exclude->fullServerName() == name)
        return {CopyDataSendResult::Excluded, 0};

    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000))
        return {CopyDataSendResult::NoWindow, 0};

    QByteArray bytes = header(message) + message.data.left(message.cbData);
    bytes.resize(HeaderSize + message.cbData, '\0');  // a short buffer is padded, never overread
    socket.write(bytes);
    if (!socket.waitForBytesWritten(timeoutMs) && socket.bytesToWrite() > 0) {
        qCWarning(lcCopyData) << "could not send to" << title << ":" << socket.errorString();
        return {CopyDataSendResult::Failed, 0};
    }
    if (!waitFor(socket, AnswerSize, timeoutMs)) {
        qCWarning(lcCopyData) << "no answer from" << title << ":" << socket.errorString();
        return {CopyDataSendResult::Failed, 0};
    }
    return {CopyDataSendResult::Sent, qFromBigEndian<qint64>(socket.read(AnswerSize).constData())};
}
