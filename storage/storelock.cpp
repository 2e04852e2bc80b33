// SPDX-License-Identifier: GPL-3.0-or-later
#include "storelock.h"

#include "atomicfile.h"
#include "filelog.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// One per lock file path in this process: fd holds the file locked, and depth counts the StoreLock
// objects alive on it.
struct Held
{
    int fd = -1;
    int depth = 0;
};

QHash<QString, Held> &held()
{
    static QHash<QString, Held> locks;
    return locks;
}

} // namespace

StoreLock::StoreLock(const QString &root)
    : m_path(QDir(root).absoluteFilePath(QStringLiteral("modules/setting/.store.lock")))
{
    // The entry is created with depth 0 on first use; a failed attempt removes it again, so the
    // next try opens the file afresh.
    Held &lock = held()[m_path];
    if (lock.depth == 0) {
        // O_NOFOLLOW refuses a symbolic link at the lock path, and mode 0600 applies only when the
        // file is created here.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        int result = -1;
        if (fd >= 0) {
            // Blocks until no other process holds the lock; a wait cut short by a signal (EINTR)
            // is simply retried.
            do
                result = ::flock(fd, LOCK_EX);
            while (result != 0 && errno == EINTR);
        }
        if (result != 0) {
            m_error = QStringLiteral("cannot lock %1: %2").arg(m_path, QString::fromLocal8Bit(strerror(errno)));
            qCWarning(lcFiles).noquote() << m_error << "- nothing is written";
            if (fd >= 0)
                ::close(fd);
            held().remove(m_path);
            return;
        }
        lock.fd = fd;
        // No one else writes now, so a temporary file still there is what a killed writer left.
        for (const char *folder : {"modules/setting", "modules/macro", "modules/gun"})
            AtomicFile::removeLeftovers(QDir(root).absoluteFilePath(QLatin1String(folder)));
    }
    // Taken again in the same process, the lock only counts up, with no second open or flock.
    ++lock.depth;
    m_ok = true;
}

StoreLock::~StoreLock()
{
    // A lock that failed changed no count, so it must not release another holder's count.
    if (!m_ok)
        return;
    Held &lock = held()[m_path];
    // Only the last release closes the descriptor, and closing it frees the lock for other
    // processes.
    if (--lock.depth == 0) {
        ::close(lock.fd);
        held().remove(m_path);
    }
}
