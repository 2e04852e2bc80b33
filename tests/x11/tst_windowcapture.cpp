// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowinputsource.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

// The in-window fallback on a real X display: keys typed into the program's own window arrive
// with the X keycodes Qt reports, and turn into the same scan codes as desktop-wide capture.
namespace {

pid_t serverPid = 0;

// Starts Xvfb on a free display and points DISPLAY at it, before Qt opens a connection. Xvfb
// chooses the display itself and writes its number to a pipe (-displayfd), so tests running at
// the same time never pick the same one.
bool startServer()
{
    const QByteArray xvfb = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
    int fds[2];
    if (xvfb.isEmpty() || ::pipe(fds) != 0)
        return false;
    serverPid = ::fork();
    if (serverPid == 0) {
        ::close(fds[0]);
        const QByteArray fd = QByteArray::number(fds[1]);
        ::execl(xvfb.constData(), "Xvfb", "-displayfd", fd.constData(), "-noreset", "-nolisten", "tcp",
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    QByteArray number;
    char c;
    while (serverPid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.isEmpty())
        return false;
    qputenv("DISPLAY", ":" + number);
    return true;
}

QString xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLatin1(tool.readAllStandardError());
}

} // namespace

class WindowCaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void keysTypedIntoTheWindow_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("expected");  // scan code, "e" extended, "a" Alt held, "+" / "-"
        QTest::newRow("A") << QStringList{"key", "a"} << QStringList{"1E+", "1E-"};
        QTest::newRow("keypad enter") << QStringList{"key", "KP_Enter"} << QStringList{"1Ce+", "1Ce-"};
        QTest::newRow("alt print screen") << QStringList{"keydown", "64", "keydown", "107", "keyup", "107", "keyup", "64"}
                                          << QStringList{"38a+", "54a+", "54a-", "38-"};
    }
    void keysTypedIntoTheWindow()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, expected);
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())});
        QTRY_VERIFY(window.isActiveWindow());

        QStringList reports;
        WindowInputSource source;
        QVERIFY(source.start({[&](const KeyboardHookEvent &event) {
                                  QString report = QString::number(event.scanCode, 16).toUpper();
                                  if (event.flags & HookFlag::Extended)
                                      report += u'e';
                                  if (event.flags & HookFlag::AltDown)
                                      report += u'a';
                                  report += event.message == HookMessage::KeyDown ? u'+' : u'-';
                                  reports << report;
                              },
                              {}}));
        QCOMPARE(xdotool(keys), QString());
        QTRY_COMPARE(reports, expected);
    }
};

int main(int argc, char *argv[])
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() || !startServer()) {
        std::fprintf(stderr, "SKIP: Xvfb and xdotool are needed (tools/install-deps installs them)\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication app(argc, argv);
        WindowCaptureTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    ::kill(serverPid, SIGTERM);
    ::waitpid(serverPid, nullptr, 0);
    return result;
}
#include "tst_windowcapture.moc"
