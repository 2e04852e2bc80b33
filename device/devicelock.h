// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// One program at a time on a mouse: the window and ospractl interleaving their commands would each
// read the other's replies. The lock is an flock on a file named after the mouse's command
// interface in the user's private runtime directory; it is held for a whole operation and the
// operating system frees it when its holder dies. The holder writes its name and process id into
// the file, so a program kept waiting can say who has the mouse.
class DeviceLock
{
public:
    // How long a second program waits for the mouse before it gives up.
    static constexpr int kWaitMs = 3000;
    static constexpr int kPollMs = 20;

    DeviceLock() = default;
    ~DeviceLock();
    DeviceLock(const DeviceLock &) = delete;
    DeviceLock &operator=(const DeviceLock &) = delete;

    // Where the lock files live; empty (the default) locks nothing, for a mouse no other program
    // can reach (the virtual mouse of this process).
    void setDirectory(const QString &directory) { m_directory = directory; }
    QString directory() const { return m_directory; }

    // Takes the lock for the mouse whose command interface is devicePath, waiting up to waitMs on
    // the link's clock. False when another program kept it, or the lock file could not be opened;
    // error() then says so for people.
    bool acquire(const QByteArray &devicePath, int waitMs = kWaitMs);
    void release();
    bool isHeld() const { return m_fd >= 0; }
    QString error() const { return m_error; }

    // The lock file of a mouse (for tests and messages).
    QString fileFor(const QByteArray &devicePath) const;

private:
    QString m_directory;
    int m_fd = -1;
    QString m_error;
};
