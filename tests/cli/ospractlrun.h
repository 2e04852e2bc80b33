// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

// ospractl as a user runs it: a process with arguments, an exit status and its output.
struct OspractlRun
{
    int status;
    QString out;
    QString err;
};

// ospractl started in workingDir with exactly args. input is what the command reads on standard
// input, which is then closed; env is its environment.
inline OspractlRun runOspractlIn(const QString &workingDir, const QStringList &args, const QByteArray &input = QByteArray(),
                                 const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingDir);
    process.start(QStringLiteral(OSPRACTL), args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// ospractl on the data in dataDir, started in the temporary folder.
inline OspractlRun runOspractl(const QStringList &args, const QString &dataDir, const QByteArray &input = QByteArray(),
                               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return runOspractlIn(QDir::tempPath(), QStringList{QStringLiteral("--data-dir"), dataDir} + args, input, env);
}

// Gives dataDir a copy of the build's factory files, as a portable data folder holds them: the tests
// that damage or inspect a stored file do it on the data folder's own copy. The application settings
// are the factory copy, which names a language, as after a reset.
inline bool copyFactoryFiles(const QString &dataDir)
{
    const QDir factory(QFileInfo(QStringLiteral(OSPRACTL)).absolutePath() + QStringLiteral("/modules"));
    for (const char *folder : {"setting", "gun", "i18n"}) {
        const QDir from(factory.filePath(QLatin1String(folder)));
        const QDir to(QDir(dataDir).filePath(QStringLiteral("modules/") + QLatin1String(folder)));
        if (!QDir().mkpath(to.path()))
            return false;
        for (const QString &name : from.entryList(QDir::Files)) {
            const QString source = name == QLatin1String("apConfig.bin") ? QStringLiteral("apConfigD.bin") : name;
            if (!QFile::copy(from.filePath(source), to.filePath(name)))
                return false;
        }
    }
    return true;
}

// The caller's environment with only the locale settings given ("LANG=de_DE.UTF-8 LANGUAGE=ja:de").
inline QProcessEnvironment localeEnvironment(const QString &settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        env.remove(QLatin1String(name));
    for (const QString &setting : settings.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    return env;
}
