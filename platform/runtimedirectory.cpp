// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtimedirectory.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcRuntime, "ospra.runtime")

namespace {

// Empty when path is a private directory of the user, else what is wrong with it.
QString whyNotPrivate(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a symbolic link").arg(path);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a directory").arg(path);
    if (info.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to uid %2, not to uid %3").arg(path).arg(info.st_uid).arg(::getuid());
    if ((info.st_mode & 07777) != 0700)
        return QStringLiteral("%1 has mode %2, not 0700").arg(path).arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

} // namespace

QString privateRuntimeDirectory(QString *why)
{
    QStringList refused;
    // Checked and used by the same name: "link/" or "link/." would have the check look through a
    // link that the name itself is.
    const QString runtime = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty()) {
        const QString wrong = whyNotPrivate(runtime);
        if (wrong.isEmpty())
            return runtime;
        qCWarning(lcRuntime).noquote() << "not using XDG_RUNTIME_DIR:" << wrong;
        refused << wrong;
    }
    const QString own = QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("ospra-%1").arg(::getuid()));
    // An existing one is checked like a created one: another user may have made it first.
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        refused << QStringLiteral("cannot create %1: %2").arg(own, QString::fromLocal8Bit(std::strerror(errno)));
    else if (const QString wrong = whyNotPrivate(own); !wrong.isEmpty())
        refused << wrong;
    else
        return own;
    if (why)
        *why = QStringLiteral("no private directory for the instance lock and sockets: ") + refused.join(QStringLiteral("; "));
    return {};
}
