#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <functional>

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
QString copyDataServerName(const QString &title);

// Receives copy-data messages for one window title and answers each with the handler's result:
// 1 when the handler took the message, 0 when there is no handler.
class CopyDataServer : public QObject
{
    Q_OBJECT

public:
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

private:
    void acceptConnections();
    void readFrom(QLocalSocket *socket);

    QLocalServer *m_server;
    Handler m_handler;
};

struct CopyDataSendResult
{
    enum Status { Sent, NoWindow, Excluded, Failed };
    Status status = NoWindow;
    qint64 result = 0;  // the receiver's answer when Sent
};

// Sends `message` to the window titled `title` and waits for its answer (the receiver may show a
// modal box first; -1 waits as long as that takes). Nothing is sent when that window is `exclude`'s.
CopyDataSendResult sendCopyDataMessage(const QString &title, const CopyDataMessage &message,
                                       const CopyDataServer *exclude = nullptr, int timeoutMs = -1);
