#pragma once

#include "ospractlrun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

// mousebed as the tests run it: the mouse of a data directory's device table plugged into a umockdev
// testbed for the fixture's life, driven by the control lines of control.h.
class MouseBed
{
public:
    MouseBed(const QString &dataDir, const QString &family)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(MOUSEBED),
                        {QStringLiteral("--table"), dataDir + QStringLiteral("/modules/setting/apConfig.bin"),
                         QStringLiteral("--family"), family});
        const QString first = readLine();
        if (first.startsWith(QLatin1String("ready ")))
            m_root = first.mid(6);
    }
    ~MouseBed()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

    bool isReady() const { return !m_root.isEmpty(); }

    // Sends one control line and returns the answer: any lines it said, then its last line, "ok ..."
    // or "error ...", or "no answer" when none came.
    QStringList control(const QString &line)
    {
        m_process.write(line.toUtf8() + '\n');
        QStringList answer;
        do {
            answer << readLine();
        } while (!answer.last().startsWith(QLatin1String("ok")) && !answer.last().startsWith(QLatin1String("error"))
                 && answer.last() != QLatin1String("no answer"));
        return answer;
    }

    // The environment that puts a program on the testbed instead of the machine's devices.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("UMOCKDEV_DIR"), m_root);
        const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral("libumockdev-preload.so.0")
                                                     + (preload.isEmpty() ? QString() : QLatin1Char(':') + preload));
        return env;
    }

private:
    QString readLine()
    {
        const QDeadlineTimer deadline(20000);
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
                return QStringLiteral("no answer");
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QString m_root;
};

// A data directory for one program run, seeded by ospractl from the build's shipped data and set up
// with `global set` for the mouse of the run.
class DataDir
{
public:
    // settings: KEY VALUE pairs for `global set`.
    explicit DataDir(const QStringList &settings = {})
        : m_ready(run({QStringLiteral("global"), QStringLiteral("get"), QStringLiteral("mouse/icType")}).status == 0)
    {
        for (int i = 0; i + 1 < settings.size(); i += 2)
            m_ready = m_ready && run({QStringLiteral("global"), QStringLiteral("set"), settings.at(i), settings.at(i + 1)}).status == 0;
    }

    bool isReady() const { return m_ready && m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    OspractlRun run(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) const
    {
        return runOspractl(args, m_dir.path(), QByteArray(), env);
    }

    // A run that goes on beside the caller's own; finished() waits for it.
    std::unique_ptr<QProcess> start(const QStringList &args) const
    {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(OSPRACTL), QStringList{QStringLiteral("--data-dir"), m_dir.path()} + args);
        process->closeWriteChannel();
        return process;
    }
    static OspractlRun finished(QProcess &process)
    {
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Profile 1 gets a name, so that the profile page lists it and it can be switched to.
    void nameSecondProfile() const
    {
        QSettings names(m_dir.filePath(QStringLiteral("modules/setting/name.bin")), QSettings::IniFormat);
        names.setValue(QStringLiteral("profile/profileName"), QStringList{QStringLiteral("Standard0"), QStringLiteral("Second1")});
    }

    // Everyone may read and write it, for programs run as another user.
    bool openToEveryone() const
    {
        bool ok = QFile::setPermissions(m_dir.path(), QFile::Permissions(0x7777));
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ok = QFile::setPermissions(path, QFileInfo(path).isDir() ? QFile::Permissions(0x7777) : QFile::Permissions(0x6666))
                 && ok;
        }
        return ok;
    }

private:
    QTemporaryDir m_dir;
    bool m_ready;
};

// The lines of a wire trace without their leading milliseconds.
inline QStringList wireLines(const QString &trace)
{
    QStringList lines;
    for (const QString &line : trace.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << (line.startsWith(QLatin1Char('#')) ? line : line.section(QLatin1Char(' '), 1));
    return lines;
}
