// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoptool.h"

#include <QLoggingCategory>
#include <QProcess>

Q_DECLARE_LOGGING_CATEGORY(lcPointer)

std::optional<QByteArray> runDesktopTool(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return process.readAllStandardOutput();
    const QString command = (QStringList{program} + arguments).join(QLatin1Char(' '));
    if (!finished && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        qCDebug(lcPointer).noquote() << command << "did not finish within" << timeoutMs << "ms";
    } else if (process.error() == QProcess::FailedToStart) {
        qCDebug(lcPointer).noquote() << command << "could not start:" << process.errorString();
    } else if (process.exitStatus() == QProcess::CrashExit) {
        qCDebug(lcPointer).noquote() << command << "crashed";
    } else {
        qCDebug(lcPointer).noquote() << command << "exited with" << process.exitCode() << "saying"
                                     << process.readAllStandardError().trimmed();
    }
    return std::nullopt;
}
