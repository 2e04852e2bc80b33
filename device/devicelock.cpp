// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicelock.h"

#include "clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Who holds the lock, as the holder wrote it; a holder that died left a lock nobody holds.
QString holderOf(int fd)
{
    char text[128] = {};
    // At most 127 bytes are read from the start of the file, so a longer holder line is cut.
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    const QString holder = got > 0 ? QString::fromUtf8(text, int(got)).trimmed() : QString();
    // An empty or unreadable file, such as one created but not yet written, reads as another
    // program.
    return holder.isEmpty() ? QStringLiteral("another program") : holder;
}

void writeHolder(int fd)
{
    const QByteArray name = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    // The line reads like "ospractl (process 4242)". Truncating before the write keeps a shorter
    // line from leaving the tail of an older, longer one.
    const QByteArray text = (name.isEmpty() ? QByteArrayLiteral("a program") : name) + " (process "
                            + QByteArray::number(qint64(::getpid())) + ")\n";
    // Without the name only a waiting program's message is poorer; the lock itself holds.
    if (::ftruncate(fd, 0) == 0)
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.constData(), size_t(text.size()), 0);
}

} // namespace

DeviceLock::~DeviceLock()
{
    release();
}

QString DeviceLock::fileFor(const QByteArray &devicePath) const
{
    QString name = QFileInfo(QFile::decodeName(devicePath)).fileName();
    // Only the last path part is kept, and every character other than letters, digits, _, . and -
    // becomes _, so /dev/hidraw3 gives mouse-hidraw3.lock.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QDir(m_directory).absoluteFilePath(QStringLiteral("mouse-%1.lock").arg(name));
}

bool DeviceLock::acquire(const QByteArray &devicePath, int waitMs)
{
    m_error.clear();
    // When the lock is already held, or no directory is set, this returns true without touching a
    // file, and a single release still frees the lock.
    if (m_fd >= 0 || m_directory.isEmpty())
        return true;
    const QString path = fileFor(devicePath);
    // O_NOFOLLOW makes the open fail on a symbolic link at the lock path. Mode 0600 applies only
    // when the file is created.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("cannot open the lock file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // With waitMs 3000 and kPollMs 20 there are 151 tries, at waited 0, 20, ... 3000. With waitMs
    // 0 there is one try.
    for (int waited = 0;; waited += kPollMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            writeHolder(fd);
            m_fd = fd;
            return true;
        }
        // EINTR is retried like a busy lock, while any other error ends the wait at once.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_error = QStringLiteral("cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        if (waited >= waitMs) {
            m_error = QStringLiteral("the mouse is busy: %1 is using it").arg(holderOf(fd));
            break;
        }
        Clock::instance().sleepMs(kPollMs);
    }
    ::close(fd);
    // The descriptor was closed on both failure paths, so nothing stays open or held.
    return false;
}

void DeviceLock::release()
{
    if (m_fd < 0)
        return;
    // Closing the descriptor frees the lock; the file stays for the next holder to reuse.
    ::close(m_fd);
    // Setting m_fd to -1 makes a second release, or the destructor after one, do nothing.
    m_fd = -1;
}
