// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomicfile.h"

#include "filelog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Messages from this file go to this category, so they can be turned on or off apart from the
// program's other logging.
Q_LOGGING_CATEGORY(lcFiles, "ospra.files")

namespace {

// Shared by every Writer in the process: failAt is the step number that fails (0 fails none), and
// taken counts the allowed() calls since the last failStep.
int failAt = 0;
int taken = 0;

// The phrase put between "cannot" and the path in fail()'s message, as in "cannot rename over
// /d/a.ini: No space left on device".
const char *stepName(AtomicFile::Step step)
{
    switch (step) {
    case AtomicFile::Step::Create:
        return "create a temporary file";
    case AtomicFile::Step::Write:
        return "write";
    case AtomicFile::Step::Sync:
        return "flush to disk";
    case AtomicFile::Step::Close:
        return "close";
    case AtomicFile::Step::Rename:
        return "rename over";
    case AtomicFile::Step::SyncFolder:
        return "flush the folder of";
    }
    return "";
}

// Counts the step and fails it when the test seam asks for it.
bool allowed()
{
    // The counter is raised before the check, so the steps are numbered from 1: after failStep(3),
    // the third allowed() call returns false.
    ++taken;
    if (failAt && taken == failAt) {
        // fail() reads errno through strerror, so the injected failure is reported just as a real
        // full disk would be.
        errno = ENOSPC;
        return false;
    }
    return true;
}

QByteArray local(const QString &path)
{
    // The POSIX calls below take the path in the local 8-bit filesystem encoding, not as a
    // QString.
    return QFile::encodeName(path);
}

// One write to one target path. It holds the open descriptor and the name of a file that is not
// yet wanted, and its destructor closes the one and unlinks the other. Because of this, every
// early return leaves nothing behind, and a name is kept only by clearing m_temp.
class Writer
{
public:
    Writer(const QString &path, QString *error)
        : m_path(path)
        , m_error(error)
    {
    }
    ~Writer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_temp.isEmpty())
            ::unlink(m_temp.constData());
    }

    // The message is built from errno, so this must run before any later call can change errno. It
    // always returns false, so callers can write "return fail(...)".
    bool fail(AtomicFile::Step step)
    {
        const QString why = QStringLiteral("cannot %1 %2: %3")
                                .arg(QLatin1String(stepName(step)), m_path, QString::fromLocal8Bit(strerror(errno)));
        qCDebug(lcFiles).noquote() << why << "- the old file is kept";
        if (m_error)
            *m_error = why;
        return false;
    }

    // A temporary file beside the target holding bytes, flushed to disk and closed.
    bool prepare(const QByteArray &bytes)
    {
        const QFileInfo target(m_path);
        // The temporary file sits in the target's own folder, so the later rename stays on one
        // filesystem: /d/a.ini gives /d/.a.ini.XXXXXX, and mkstemp replaces the six X's.
        // removeLeftovers looks for this same shape.
        QByteArray pattern = local(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        if (!allowed())
            return fail(AtomicFile::Step::Create);
        // mkstemp writes the chosen name into pattern itself, so m_temp receives the real name.
        m_fd = ::mkstemp(pattern.data());
        if (m_fd < 0)
            return fail(AtomicFile::Step::Create);
        m_temp = pattern;
        struct stat old;
        // When the target exists, the new file keeps its permission bits, setuid, setgid and
        // sticky included (07777). A new target gets 0666 less the umask, as an ordinary create
        // would.
        const mode_t mode = ::stat(local(m_path).constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
        ::fchmod(m_fd, mode);
        if (!fill(bytes))
            return false;
        // The content is on disk before any name points to it. Without this, a power cut after the
        // rename could leave the target empty.
        if (!allowed() || ::fsync(m_fd) != 0)
            return fail(AtomicFile::Step::Sync);
        return closeFile();
    }

    // A file made anew under the target's own name, left unflushed. Whatever has the name now (what
    // a killed writer left, or a link someone put there) is removed, never written through.
    bool stage(const QByteArray &bytes)
    {
        const QByteArray name = local(m_path);
        // ENOENT means the name was already free. The O_EXCL and O_NOFOLLOW that follow make the
        // open fail, rather than write through, if something reappears at the name in between.
        if (!allowed() || (::unlink(name.constData()) != 0 && errno != ENOENT))
            return fail(AtomicFile::Step::Create);
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return fail(AtomicFile::Step::Create);
        m_temp = name;
        if (!fill(bytes) || !closeFile())
            return false;
        m_temp.clear();
        return true;
    }

    bool rename()
    {
        // rename replaces the target in one step. After it the temporary name no longer exists, so
        // m_temp is cleared. A failed folder sync still returns false, although the new content
        // already has the name.
        if (!allowed() || ::rename(m_temp.constData(), local(m_path).constData()) != 0)
            return fail(AtomicFile::Step::Rename);
        m_temp.clear();
        return syncFolder();
    }

    // Without the folder on disk the new name may vanish in a power cut, so it is taken back.
    bool linkNew(const QByteArray &from)
    {
        // link fails with EEXIST when the name is taken, which is how create refuses to replace a
        // file even when it races another writer.
        if (!allowed() || ::link(from.constData(), local(m_path).constData()) != 0)
            return fail(AtomicFile::Step::Rename);
        if (syncFolder())
            return true;
        ::unlink(local(m_path).constData());
        return false;
    }

    bool syncFolder()
    {
        // The folder is opened only so that fsync can run on it and make its entries durable.
        const int dir = ::open(local(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = dir >= 0 && allowed() && ::fsync(dir) == 0;
        // close may change errno, so the failure's own code is kept and put back for fail()'s
        // message.
        const int why = errno;
        if (dir >= 0)
            ::close(dir);
        errno = why;
        // fail() is only reached when the sync did not succeed.
        return synced || fail(AtomicFile::Step::SyncFolder);
    }

    QByteArray temp() const { return m_temp; }

private:
    bool fill(const QByteArray &bytes)
    {
        // write may take fewer bytes than asked, so it is called again on the rest. Every pass
        // counts as a step, and empty bytes take no step at all.
        for (qsizetype done = 0; done < bytes.size();) {
            if (!allowed())
                return fail(AtomicFile::Step::Write);
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            // A return of 0 is a failure too; without this check the loop could spin forever
            // without progress.
            if (n <= 0)
                return fail(AtomicFile::Step::Write);
            done += n;
        }
        return true;
    }

    bool closeFile()
    {
        // m_fd is cleared before close, so the destructor never closes the descriptor a second
        // time, even when close reports an error.
        const int fd = m_fd;
        m_fd = -1;
        if (!allowed() || ::close(fd) != 0)
            return fail(AtomicFile::Step::Close);
        return true;
    }

    static mode_t newFileMode()
    {
        // umask can only be read by setting it, so the old mask is put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }

    QString m_path;
    QString *m_error;
    QByteArray m_temp;
    int m_fd = -1;
};

} // namespace

bool AtomicFile::write(const QString &path, const QByteArray &bytes, QString *error)
{
    Writer writer(path, error);
    // The rename runs only after the temporary file is written, flushed and closed.
    return writer.prepare(bytes) && writer.rename();
}

bool AtomicFile::create(const QString &path, const QByteArray &bytes, QString *error)
{
    Writer writer(path, error);
    // The flushed temporary file gets the target as a second name. The destructor then unlinks the
    // temporary name, so only the target is left.
    return writer.prepare(bytes) && writer.linkNew(writer.temp());
}

bool AtomicFile::stage(const QString &path, const QByteArray &bytes, QString *error)
{
    Writer writer(path, error);
    return writer.stage(bytes);
}

bool AtomicFile::link(const QString &path, const QString &newPath, QString *error)
{
    Writer writer(newPath, error);
    // The Writer points at newPath and never sets m_temp, so its destructor unlinks nothing.
    return writer.linkNew(local(path));
}

bool AtomicFile::read(const QString &path, QByteArray *bytes, QString *error, qint64 maxBytes)
{
    auto refuse = [&](const QString &why) {
        qCDebug(lcFiles).noquote() << "not read:" << why;
        if (error)
            *error = why;
        return false;
    };
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; the S_ISREG check then
    // refuses it.
    const int fd = ::open(local(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return refuse(QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    struct stat info;
    QString why;
    if (::fstat(fd, &info) != 0)
        why = QStringLiteral("cannot examine %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
    else if (!S_ISREG(info.st_mode))
        why = QStringLiteral("%1 is not a regular file").arg(path);
    else if (info.st_size > maxBytes)
        why = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes);
    QByteArray content;
    if (why.isEmpty()) {
        // The size can change while reading; never take more than the limit.
        content.resize(qsizetype(info.st_size) + 1);
        qsizetype done = 0;
        while (why.isEmpty()) {
            if (done == content.size()) {
                if (content.size() > maxBytes) {
                    why = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes);
                    break;
                }
                content.resize(std::min<qsizetype>(content.size() * 2, maxBytes + 1));
            }
            const ssize_t n = ::read(fd, content.data() + done, size_t(content.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                why = QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
            // 0 is the end of the file and ends the loop without a reason. A negative result ends
            // it with the reason set above.
            if (n <= 0)
                break;
            done += n;
        }
        // The spare byte and any unfilled part of the buffer are cut off.
        content.truncate(done);
    }
    ::close(fd);
    if (!why.isEmpty())
        return refuse(why);
    *bytes = content;
    return true;
}

void AtomicFile::removeLeftovers(const QString &folder)
{
    // Matches a dot, a name, a dot and six letters or digits, such as ".apConfig.bin.a1B2c3". Any
    // hidden file of that shape is removed, not only one that prepare left.
    static const QRegularExpression temporary(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    // QDir::Hidden is needed because every temporary name starts with a dot.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!temporary.match(name).hasMatch())
            continue;
        qCWarning(lcFiles) << "removing" << dir.filePath(name) << "left by a write that never finished";
        QFile::remove(dir.filePath(name));
    }
}

void AtomicFile::failStep(int number)
{
    // The count restarts, so the number given counts from the next step.
    failAt = number;
    taken = 0;
}

int AtomicFile::stepsTaken()
{
    return taken;
}
