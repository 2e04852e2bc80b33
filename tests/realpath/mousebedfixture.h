// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "describedmouse.h"
#include "ospractlrun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <pwd.h>
#include <unistd.h>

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

    // The environment that puts a program on the testbed instead of the machine's devices. The
    // runtime directory is the bed's own: the device lock is named after the node, and another bed
    // running beside this one has nodes of the same names.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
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
    QTemporaryDir m_runtime;
};

// The table's mouse described as one of family, for the programs on the real path, which have no
// emulation to stand in for it.
inline DescribedMouse::Values describedAs(const QString &family)
{
    DescribedMouse::Values values;
    values.family = family;
    return values;
}

// A data directory for one program run, with its own copy of the build's shipped data (mousebed reads
// its device table) and set up with `global set` for the mouse of the run.
class DataDir
{
public:
    // settings: KEY VALUE pairs for `global set`.
    explicit DataDir(const QStringList &settings = {})
        : m_ready(copyFactoryFiles(m_dir.path())
                  && run({QStringLiteral("global"), QStringLiteral("get"), QStringLiteral("common/deviceCount")}).status == 0)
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
    std::unique_ptr<QProcess> start(const QStringList &args,
                                    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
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

// Who a program runs as: the tests' own user, or nobody (which needs the tests to run as root).
enum class RunAs { Tester, Nobody };

// Starts program with args in process, as user.
inline void startAs(QProcess &process, RunAs user, const QString &program, const QStringList &args)
{
    if (user == RunAs::Tester)
        process.start(program, args);
    else
        process.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                             QStringLiteral("--clear-groups"), program} + args);
}

// ospractl run as nobody on data, with its home there and none of the tester's runtime directory;
// out holds standard output and error together.
inline OspractlRun runAsNobody(const DataDir &data, QProcessEnvironment env, const QStringList &args)
{
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("HOME"), data.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    startAs(process, RunAs::Nobody, QStringLiteral(OSPRACTL), QStringList{QStringLiteral("--data-dir"), data.path()} + args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAll()), QString()};
}

// The window (offscreen) running on a data directory, with a runtime directory of its own, and its
// log read line by line.
class Window
{
public:
    Window(const DataDir &data, QProcessEnvironment env, const QStringList &options = {}, RunAs user = RunAs::Tester)
    {
        // The runtime directory must belong to the user the window runs as.
        const passwd *nobody = user == RunAs::Nobody ? ::getpwnam("nobody") : nullptr;
        if (nobody && ::chown(QFile::encodeName(m_runtime.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
            qWarning("cannot hand the runtime directory to nobody");
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The device checks and connects, for tests that count them.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ospra.app=true"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        startAs(m_process, user, QStringLiteral(OSPRA), options + QStringList{QStringLiteral("--data-dir"), data.path()});
    }
    ~Window()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

    // Waits for a log line containing text after the line the last wait matched (20 s at most);
    // true when it came. Every line read stays in log().
    bool waitFor(const QString &text)
    {
        const QDeadlineTimer deadline(20000);
        for (int line = m_matched;;) {
            for (; line < m_log.size(); ++line) {
                if (m_log.at(line).contains(text)) {
                    m_matched = line + 1;
                    return true;
                }
            }
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 200)));
            while (m_process.canReadLine())
                m_log << QString::fromUtf8(m_process.readLine()).trimmed();
        }
    }
    // The log lines so far that contain text.
    QStringList linesWith(const QString &text) const { return m_log.filter(text); }
    const QStringList &log() const { return m_log; }
    QString runtimeDir() const { return m_runtime.path(); }

private:
    QTemporaryDir m_runtime;
    QProcess m_process;
    QStringList m_log;
    int m_matched = 0;  // lines up to the last match are not searched again
};

// The lines of a wire trace without their leading milliseconds.
inline QStringList wireLines(const QString &trace)
{
    QStringList lines;
    for (const QString &line : trace.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << (line.startsWith(QLatin1Char('#')) ? line : line.section(QLatin1Char(' '), 1));
    return lines;
}
