// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The lock of a data root's files, held as another writer holds it (its own open file, so that this
// process's stores wait for it too) until release().
class HeldStoreLock
{
public:
    explicit HeldStoreLock(const QString &root)
    {
        const QByteArray path = QFile::encodeName(QDir(root).filePath(QStringLiteral("modules/setting/.store.lock")));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        struct stat info;
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0 && ::fstat(m_fd, &info) == 0)
            m_inode = info.st_ino;
        else
            release();
    }
    ~HeldStoreLock() { release(); }
    HeldStoreLock(const HeldStoreLock &) = delete;
    HeldStoreLock &operator=(const HeldStoreLock &) = delete;

    bool held() const { return m_fd >= 0; }

    // Waits until a writer waits for the lock (/proc/locks lists a waiting request after "->").
    bool waitForWriter(int timeoutMs = 20000) const
    {
        const QByteArray node = ':' + QByteArray::number(qulonglong(m_inode)) + ' ';
        return held() && QTest::qWaitFor([&] {
            QFile locks(QStringLiteral("/proc/locks"));
            if (!locks.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray &line : locks.readAll().split('\n')) {
                if (line.contains("-> FLOCK") && line.contains(node))
                    return true;
            }
            return false;
        }, timeoutMs);
    }

    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    ino_t m_inode = 0;
};
