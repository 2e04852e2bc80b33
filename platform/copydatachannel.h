// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <functional>

class PeerConnections;
class QLocalServer;
class QLocalSocket;

Q_DECLARE_LOGGING_CATEGORY(lcCopyData)

// A copy-data message: a number saying what the data is, the byte count the sender gave, and the
// bytes themselves (exactly that many).
struct CopyDataMessage
{
    quint64 dwData = 0;
    quint32 cbData = 0;
    QByteArray data;
};

// The local socket a window titled `title` receives copy-data messages on. Programs of the same
// design find each other's windows by title, so the name depends on the title alone (and the user).
// Empty, with the reason in *why, when the user has no private runtime directory.
QString copyDataServerName(const QString &title, QString *why = nullptr);

// Receives copy-data messages for one window title and answers each with the handler's result:
// 1 when the handler took the message, 0 when it refused it or there is no handler. Peers are held
// to PeerLimits: a message larger than MaxDataSize, or one not complete in time, drops its peer.
class CopyDataServer : public QObject
{
    Q_OBJECT

public:
    // Runs inside the socket handler: it must return at once, never run an event loop (a modal box
    // waits for its turn in a queue of its own instead).
    using Handler = std::function<bool(const CopyDataMessage &)>;

    explicit CopyDataServer(QObject *parent = nullptr);
    ~CopyDataServer() override;

    // Listens for the window titled `title`; a socket left behind by a program that died is taken
    // over, one that another running program answers on is not.
    bool listen(const QString &title);
    void close();
    QString fullServerName() const;

    void setHandler(Handler handler);

    // Messages larger than this are refused and the connection dropped.
    static constexpr quint32 MaxDataSize = 1 << 20;
    static constexpr int MaxConnections = 8;
    static constexpr int TimeLimitMs = 5000;

    // Peers connected now.
    int connectionCount() const;

private:
    void readFrom(QLocalSocket *socket);

    QLocalServer *m_server;
    PeerConnections *m_peers;
    Handler m_handler;
};

struct CopyDataSendResult
{
    enum Status { Sent, NoWindow, Excluded, Failed };
    Status status = NoWindow;
    qint64 result = 0;  // the receiver's answer when Sent
};

// Sends `message` to the window titled `title` and waits for its answer (-1 waits as long as that
// takes). Nothing is sent when that window is `exclude`'s.
CopyDataSendResult sendCopyDataMessage(const QString &title, const CopyDataMessage &message,
                                       const CopyDataServer *exclude = nullptr, int timeoutMs = -1);
