// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class PeerConnections;
class QLocalServer;
class QLocalSocket;

// One running instance per id. The first to ask holds a lock file and listens on a local socket; a
// later start finds the lock taken and can hand a message to the first. A lock or socket left by an
// instance that crashed is taken over, never obeyed.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The id of the instance that works on dataRoot for the current user: one window per data
    // directory, whichever copy or install of the program starts it. Every spelling of one
    // directory (a trailing slash, a relative path, a symbolic link to it) gives one id.
    static QString idFor(const QString &dataRoot);

    // The longest message taken, in bytes as sent (UTF-16); a peer announcing more is dropped.
    static constexpr quint32 MaxMessageBytes = 64 * 1024;

    // directory holds the lock file and the socket: the user's private runtime directory
    // (privateRuntimeDirectory()), or one a test chooses.
    SingleInstance(const QString &id, const QString &directory, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another instance holds the id. Otherwise this one takes it and starts listening.
    bool isRunning();

    // Hands message to the running instance; false when it did not take it within timeoutMs.
    bool sendMessage(const QString &message, int timeoutMs);

signals:
    void messageReceived(const QString &message);

private:
    void readFrom(QLocalSocket *peer);

    QString m_socketName;
    QLockFile m_lock;
    bool m_primary = false;
    std::unique_ptr<QLocalServer> m_server;
    PeerConnections *m_peers = nullptr;
};
