// SPDX-License-Identifier: GPL-3.0-or-later
#include "buildinfo.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <unistd.h>

// The ospra program as a person starts it: a copy of the executable beside its own data, on the
// virtual mouse, without a display.
namespace {

bool waitForOutput(QProcess &process, const QByteArray &text, QByteArray *output, int timeoutMs = 20000);

struct Installation
{
    Installation()
    {
        QDir(dir.path()).mkpath(QStringLiteral("modules/setting"));
        QFile::copy(QStringLiteral(OSPRA_SOURCE_DIR "/modules/setting/apConfig.bin"),
                    dir.filePath(QStringLiteral("modules/setting/apConfig.bin")));
        QFile::setPermissions(dir.filePath(QStringLiteral("modules/setting/apConfig.bin")),
                              QFile::ReadOwner | QFile::WriteOwner);
        QFile::copy(QStringLiteral(OSPRA_BIN), program());
        QDir(dir.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ospra.*=true"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    }

    QString program() const { return dir.filePath(QStringLiteral("ospra")); }

    // Started from workingDir; the instance lock and socket live in this installation's runtime dir.
    void start(QProcess &process, const QString &workingDir, const QStringList &options = {},
               const QString &model = QStringLiteral("553"), const QString &executable = QString()) const
    {
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workingDir);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(executable.isEmpty() ? program() : executable, QStringList{QStringLiteral("--emulate"), model} + options);
    }

    // Starts from the installation's directory and waits until the virtual mouse is connected.
    bool startConnected(QProcess &process, QByteArray *output, const QStringList &options = {}) const
    {
        start(process, dir.path(), options);
        return waitForOutput(process, "Device Connect", output);
    }

    QTemporaryDir dir;
    // Tests may change it before a start.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

// Waits until the process has written text, keeping everything it wrote in *output.
bool waitForOutput(QProcess &process, const QByteArray &text, QByteArray *output, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!output->contains(text)) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(50);
        *output += process.readAll();
    }
    return true;
}

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The stamps of the lines "<name> <stamp>" in the output, in order.
QList<double> stamps(const QByteArray &output, const QByteArray &name)
{
    QList<double> found;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith(name + ' '))
            found << line.mid(name.size() + 1).toDouble();
    }
    return found;
}

} // namespace

class TstOspraProcess : public QObject
{
    Q_OBJECT

private slots:
    void startsAnywhereAndKeepsTheCallersDirectory_data();
    void startsAnywhereAndKeepsTheCallersDirectory();
    void secondStartHandsOverAndExits();
    void reportsWhenTheWindowIsDrawn();
    void stagedFaultReachesThePerson();
    void warningsThenQuitEndCleanly();
    void everySpellingOfTheDataDirIsOneInstance_data();
    void everySpellingOfTheDataDirIsOneInstance();
    void noPrivateRuntimeDirectoryNoStart();
    void commandLineWithoutADisplay_data();
    void commandLineWithoutADisplay();
    void aStartSaysOnlyWhatThePersonMustKnow_data();
    void aStartSaysOnlyWhatThePersonMustKnow();
};

// What the command line alone decides needs no display: nothing here may reach the window system.
void TstOspraProcess::commandLineWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");   // all of standard output, or a part of it when it ends no line
    QTest::addColumn<QString>("err");   // a part of standard error, empty when nothing may be there
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringLiteral("ospra " OSPRA_VERSION "\n") << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: ospra [options]" << "";
    QTest::newRow("--help after other options") << QStringList{"--hidden", "--emulate", "553", "-h"} << 0
                                                << "  --hidden  " << "";
    QTest::newRow("unknown option") << QStringList{"-V"} << 2 << "" << "ospra: Unknown option 'V'. (see ospra --help)";
    QTest::newRow("option without its value") << QStringList{"--data-dir"} << 2 << "" << "Missing value after '--data-dir'";
    QTest::newRow("an argument") << QStringList{"profile"} << 2 << "" << "ospra: unexpected argument 'profile'";
    QTest::newRow("an option of Qt's") << QStringList{"-platform", "offscreen"} << 2 << "" << "Unknown option 'platform'";
}

void TstOspraProcess::commandLineWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    Installation installation;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), installation.dir.filePath(QStringLiteral("runtime")));
    process.setProcessEnvironment(env);
    process.start(installation.program(), arguments);
    QVERIFY(process.waitForFinished(20000));
    const QString printed = QString::fromUtf8(process.readAllStandardOutput());
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == status, qPrintable(QString::number(process.exitCode()) + ' ' + errors));
    if (out.endsWith('\n') || out.isEmpty())
        QCOMPARE(printed, out);
    else
        QVERIFY2(printed.contains(out), qPrintable(printed));
    QVERIFY2(err.isEmpty() ? errors.isEmpty() : errors.contains(err), qPrintable(errors));
}

void TstOspraProcess::startsAnywhereAndKeepsTheCallersDirectory_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("from the root directory") << QStringLiteral("/");
    QTest::newRow("from elsewhere") << QDir::tempPath();
}

void TstOspraProcess::startsAnywhereAndKeepsTheCallersDirectory()
{
    QFETCH(QString, from);
    Installation installation;
    QProcess ospra;
    installation.start(ospra, from);
    QByteArray output;
    QVERIFY2(waitForOutput(ospra, "Device Connect", &output), output.constData());

    // The data root beside the program was found (the mouse connected) without moving into it.
    const QString cwd = QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(ospra.processId()));
    QCOMPARE(QDir(cwd).canonicalPath(), QDir(from).canonicalPath());
    // Also a quit that comes while the first check still runs ends the program cleanly.
    ospra.terminate();
    QVERIFY(ospra.waitForFinished());
    QCOMPARE(ospra.exitCode(), 0);
}

void TstOspraProcess::secondStartHandsOverAndExits()
{
    Installation installation;
    QProcess first;
    QByteArray output;
    QVERIFY2(installation.startConnected(first, &output), output.constData());

    QProcess second;
    installation.start(second, QDir::tempPath());
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 3);
    QVERIFY(second.readAll().contains("already running; its window was brought to the front"));
    QVERIFY2(waitForOutput(first, "a second start asks for the window", &output), output.constData());
    QVERIFY(first.state() == QProcess::Running);

    // SIGTERM is a quit like the tray menu's.
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
}

void TstOspraProcess::reportsWhenTheWindowIsDrawn()
{
    Installation installation;
    QProcess ospra;
    const double launched = monotonicMs();
    installation.start(ospra, installation.dir.path(), {QStringLiteral("--report-startup")});
    QByteArray output;
    // Each line is written in one piece; the pause lets a wrong second stamp show up as well.
    QVERIFY2(waitForOutput(ospra, "\nready ", &output), output.constData());
    QTest::qWait(300);
    output += ospra.readAll();

    const QList<double> firstFrame = stamps(output, "first-frame");
    const QList<double> ready = stamps(output, "ready");
    QCOMPARE(firstFrame.size(), 1);
    QCOMPARE(ready.size(), 1);
    QVERIFY(launched < firstFrame[0]);
    QVERIFY(firstFrame[0] <= ready[0]);
    // Ready means drawn after the power-on lock, which lasts a second.
    QVERIFY2(ready[0] - launched >= 1000, qPrintable(QString::number(ready[0] - launched)));
    ospra.terminate();
    QVERIFY(ospra.waitForFinished(10000));
}

// A fault staged on the command line: the profile images of a 560 mouse that takes no report are
// not read, and one notice says so.
void TstOspraProcess::stagedFaultReachesThePerson()
{
    Installation installation;
    QProcess ospra;
    installation.start(ospra, installation.dir.path(), {}, QStringLiteral("560,fault=failwrite"));
    QByteArray output;
    QVERIFY2(waitForOutput(ospra, "notice: The mouse's settings could not be read. The window shows the stored ones.\n",
                           &output),
             output.constData());
    ospra.terminate();
    QVERIFY(ospra.waitForFinished(10000));
    QCOMPARE(output.count("notice: The mouse's settings could not be read"), 1);
}

// Other programs' warnings while the window runs: each is answered at once (its box does not hold
// the sender), and a quit right after them ends the program normally.
void TstOspraProcess::warningsThenQuitEndCleanly()
{
    Installation installation;
    QProcess ospra;
    QByteArray output;
    QVERIFY2(installation.startConnected(ospra, &output), output.constData());
    const QFileInfoList sockets = QDir(installation.dir.filePath(QStringLiteral("runtime")))
                                      .entryInfoList({QStringLiteral("copydata-*")}, QDir::System);
    QCOMPARE(sockets.size(), 1);

    for (int i = 0; i < 3; ++i) {
        QLocalSocket peer;
        peer.connectToServer(sockets.first().filePath());
        QVERIFY(peer.waitForConnected(1000));
        QByteArray message(12, '\0');
        qToBigEndian<quint64>(0x250F, message.data());
        qToBigEndian<quint32>(7, message.data() + 8);
        peer.write(message + "warning");
        QVERIFY(peer.waitForBytesWritten(1000));
        QVERIFY(peer.bytesAvailable() >= 8 || peer.waitForReadyRead(2000));
        QCOMPARE(qFromBigEndian<qint64>(peer.read(8).constData()), 1);
        QTest::qWait(300);
    }
    ospra.terminate();
    QVERIFY(ospra.waitForFinished(10000));
    output += ospra.readAll();
    QCOMPARE(ospra.exitStatus(), QProcess::NormalExit);
    QVERIFY2(ospra.exitCode() == 0, output.constData());
}

void TstOspraProcess::everySpellingOfTheDataDirIsOneInstance_data()
{
    QTest::addColumn<QString>("spelling");  // of <installation>/data
    QTest::addColumn<bool>("otherCopy");    // the second start runs another copy of the program
    QTest::newRow("trailing slash") << "data/" << false;
    QTest::newRow("symbolic link") << "link" << false;
    QTest::newRow("another copy of the program") << "data" << true;
}

void TstOspraProcess::everySpellingOfTheDataDirIsOneInstance()
{
    QFETCH(QString, spelling);
    QFETCH(bool, otherCopy);
    Installation installation;
    QVERIFY(QDir(installation.dir.path()).mkpath(QStringLiteral("data/modules/setting")));
    QVERIFY(QFile::copy(installation.dir.filePath(QStringLiteral("modules/setting/apConfig.bin")),
                        installation.dir.filePath(QStringLiteral("data/modules/setting/apConfig.bin"))));
    QVERIFY(QFile::link(installation.dir.filePath(QStringLiteral("data")), installation.dir.filePath(QStringLiteral("link"))));
    QProcess first;
    QByteArray output;
    QVERIFY2(installation.startConnected(first, &output, {QStringLiteral("--data-dir"), QStringLiteral("data")}),
             output.constData());

    const QString copy = installation.dir.filePath(QStringLiteral("copy/ospra"));
    if (otherCopy)
        QVERIFY(QDir(installation.dir.path()).mkpath(QStringLiteral("copy")) && QFile::copy(installation.program(), copy));
    QProcess second;
    installation.start(second, installation.dir.path(), {QStringLiteral("--data-dir"), spelling}, QStringLiteral("553"),
                       otherCopy ? copy : QString());
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 3);
    QVERIFY(second.readAll().contains("already running"));
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

// Without a private runtime directory there is nowhere safe for the lock and the sockets: ospra
// says so and does not start, instead of using a directory other users share.
void TstOspraProcess::noPrivateRuntimeDirectoryNoStart()
{
    Installation installation;
    const QString shared = installation.dir.filePath(QStringLiteral("tmp/ospra-%1").arg(::getuid()));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther | QFile::WriteOther));
    installation.env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    installation.env.insert(QStringLiteral("TMPDIR"), installation.dir.filePath(QStringLiteral("tmp")));
    QProcess ospra;
    installation.start(ospra, installation.dir.path());
    QVERIFY(ospra.waitForFinished(10000));
    const QByteArray output = ospra.readAll();
    QCOMPARE(ospra.exitCode(), 1);
    QVERIFY2(output.contains("no private directory for the instance lock and sockets") && output.contains("not 0700"),
             output.constData());
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
}

void TstOspraProcess::aStartSaysOnlyWhatThePersonMustKnow_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("debugLines");
    QTest::newRow("default") << QStringList{} << false;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << true;
    QTest::newRow("--verbose") << QStringList{QStringLiteral("--verbose")} << true;
}

// A first start on the virtual mouse with a new data directory prints the startup report it was asked
// for and, without a tray here, how the window quits; the debug and info lines of its steps only with
// --verbose.
void TstOspraProcess::aStartSaysOnlyWhatThePersonMustKnow()
{
    QFETCH(QStringList, options);
    QFETCH(bool, debugLines);
    Installation installation;
    installation.env.remove(QStringLiteral("QT_LOGGING_RULES"));
    QTemporaryDir fresh;
    QProcess ospra;
    // The built program, whose factory data seed the new data directory.
    installation.start(ospra, installation.dir.path(),
                       options + QStringList{QStringLiteral("--report-startup"), QStringLiteral("--data-dir"), fresh.path()},
                       QStringLiteral("553"), QStringLiteral(OSPRA_BIN));
    QByteArray output;
    QVERIFY2(waitForOutput(ospra, "\nready ", &output), output.constData());
    ospra.terminate();
    QVERIFY(ospra.waitForFinished(10000));
    output += ospra.readAll();
    QCOMPARE(ospra.exitCode(), 0);
    // The offscreen platform lacks a signal the tray icon connects to; a desktop's platform has it.
    static const QByteArray offscreenTray =
        "qt.core.qobject.connect: QObject::connect: No such signal QPlatformNativeInterface::systemTrayWindowChanged";
    QStringList said;
    for (const QByteArray &line : output.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("first-frame ") && !line.startsWith("ready ")
            && !line.startsWith(offscreenTray))
            said << QString::fromUtf8(line);
    }
    if (debugLines)
        QVERIFY2(said.contains(QStringLiteral("ospra.app: Device Connect")), qPrintable(said.join('\n')));
    else
        QVERIFY2(said == QStringList{QStringLiteral("ospra: no system tray: closing the window quits ospra")},
                 qPrintable(said.join('\n')));
}

QTEST_GUILESS_MAIN(TstOspraProcess)
#include "tst_ospraprocess.moc"
