// SPDX-License-Identifier: GPL-3.0-or-later
#include "mousebedrun.h"

#include <QDeadlineTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

const char kPreload[] = "libumockdev-preload.so.0";
const char kDirVariable[] = "UMOCKDEV_DIR";

bool mouseBedBuilt()
{
    return ::access(MOUSEBED, X_OK) == 0;
}

bool preloadNamed()
{
    const char *preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "libumockdev-preload");
}

} // namespace

void MouseBedPath::enterPreload(char **argv)
{
    if (!mouseBedBuilt() || preloadNamed())
        return;
    const char *preload = std::getenv("LD_PRELOAD");
    // The library goes first and any earlier value stays behind it: "libx.so" becomes
    // "libumockdev-preload.so.0:libx.so", while an unset or empty variable gives the library
    // alone.
    const QByteArray value = QByteArray(kPreload) + (preload && *preload ? QByteArray(":") + preload : QByteArray());
    ::setenv("LD_PRELOAD", value.constData(), 1);
    ::execv("/proc/self/exe", argv);
    // execv returns only on failure; the program then goes on in this process without the library,
    // and LD_PRELOAD is removed.
    std::perror("ospra-bench: cannot start again under the umockdev preload library");
    ::unsetenv("LD_PRELOAD");
}

QString MouseBedPath::missing()
{
    if (!mouseBedBuilt())
        return QStringLiteral("mousebed is not built (%1)").arg(QStringLiteral(MOUSEBED));
    // Named in LD_PRELOAD is not loaded: the loader skips a library it cannot find.
    void *library = ::dlopen(kPreload, RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return QStringLiteral("%1 is not loaded (package umockdev)").arg(QLatin1String(kPreload));
    ::dlclose(library);
    return {};
}

MouseBedRun::MouseBedRun(const QString &table, const QString &family)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(MOUSEBED), {QStringLiteral("--table"), table, QStringLiteral("--family"), family});
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("mousebed did not start: %1").arg(m_process.errorString());
        return;
    }
    const QDeadlineTimer deadline(20000);
    // Waits until a whole line has arrived, 20 s pass, or waitForReadyRead gives up, as when
    // mousebed exits; the loop has no body.
    while (!m_process.canReadLine() && !deadline.hasExpired()
           && m_process.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    if (!line.startsWith(QLatin1String("ready "))) {
        // Its own message, if any, went to standard error.
        m_error = QStringLiteral("mousebed did not plug the mouse in%1")
                      .arg(line.isEmpty() ? QString() : QStringLiteral(": ") + line);
        return;
    }
    // "ready " is six characters, so a line "ready DIR" sets UMOCKDEV_DIR to DIR for the rest of
    // this process.
    qputenv(kDirVariable, line.mid(6).toLocal8Bit());
}

MouseBedRun::~MouseBedRun()
{
    // Unset before the bed ends, so later calls in this process no longer follow it.
    qunsetenv(kDirVariable);
    // The end of its input unplugs the mouse and ends the bed.
    m_process.closeWriteChannel();
    // Ten seconds to end on its own after its input closes, then it is killed.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}
