// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// A private virtual X server for one test program, and xdotool to type and click on it. Xvfb picks
// a free display number itself (-displayfd), so test programs running side by side never race for
// one; -noreset keeps it up between test functions, when no client is connected.
class XvfbServer
{
public:
    ~XvfbServer()
    {
        if (m_server.state() == QProcess::Running) {
            m_server.terminate();
            m_server.waitForFinished();
        }
    }

    static bool toolsPresent()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }

    // Starts the server and points DISPLAY at it.
    bool start()
    {
        m_server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("800x600x24")});
        if (!m_server.waitForStarted() || !QTest::qWaitFor([this] { return m_server.canReadLine(); }, 10000))
            return false;
        qputenv("DISPLAY", ':' + m_server.readLine().trimmed());
        return true;
    }

    // Runs one xdotool command line ("keydown a sleep 0.12 keyup a"); true when it succeeded. The
    // event loop runs meanwhile, so that events arrive while the tool types, with its pauses.
    static bool xdotool(const QStringList &arguments)
    {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), arguments);
        return tool.waitForStarted() && QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 10000)
            && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

private:
    QProcess m_server;
};

// A test program that types and clicks on its own Xvfb: the server starts before the first test, and
// the whole program is skipped where Xvfb or xdotool is missing.
class XvfbTestCase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!XvfbServer::toolsPresent())
            QSKIP("Xvfb and xdotool are needed (tools/install-deps installs them)");
        QVERIFY(m_server.start());
    }

private:
    XvfbServer m_server;
};
