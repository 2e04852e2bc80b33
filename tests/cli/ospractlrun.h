#pragma once

#include <QDir>
#include <QProcess>
#include <QStringList>

// ospractl as a user runs it: a process with arguments, an exit status and its output.
struct OspractlRun
{
    int status;
    QString out;
    QString err;
};

inline OspractlRun runOspractl(const QStringList &args, const QString &dataDir)
{
    QProcess process;
    process.setWorkingDirectory(QDir::tempPath());
    process.start(QStringLiteral(OSPRACTL), QStringList{QStringLiteral("--data-dir"), dataDir} + args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
