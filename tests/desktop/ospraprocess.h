// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// Runs xdotool; its standard output, trimmed (empty when it failed).
inline QString xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// The real `ospra --emulate MODEL` on the test's display and session bus, in a data directory of its
// own, driven through xdotool as a person would. Standard error is kept line by line with the time
// each line arrived.
class OspraProcess
{
public:
    explicit OspraProcess(const QString &emulate = QStringLiteral("553"), const QString &language = QString(),
                          const QStringList &options = {})
    {
        if (!language.isEmpty()) {
            // Written the way a person would, before the first start.
            QProcess::execute(QStringLiteral(OSPRACTL_BIN),
                              {QStringLiteral("--data-dir"), m_dir.filePath(QStringLiteral("root")),
                               QStringLiteral("global"), QStringLiteral("set"), QStringLiteral("common/language"),
                               language});
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ospra.*=true"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        m_process.setProcessEnvironment(env);
        QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] {
            m_pending += m_process.readAllStandardError();
            int end = 0;
            while ((end = m_pending.indexOf('\n')) >= 0) {
                m_lines << qMakePair(m_clock.elapsed(), QString::fromUtf8(m_pending.left(end)));
                m_pending.remove(0, end + 1);
            }
        });
        m_clock.start();
        m_process.start(QStringLiteral(OSPRA_BIN), QStringList{QStringLiteral("--emulate"), emulate,
                                                              QStringLiteral("--data-dir"),
                                                              m_dir.filePath(QStringLiteral("root"))}
                                                      + options);
    }
    ~OspraProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    QProcess &process() { return m_process; }
    qint64 now() const { return m_clock.elapsed(); }

    // When the first line containing `text` arrived (ms since start, at or after `since`); -1 while none.
    qint64 lineAt(const QString &text, qint64 since = 0) const
    {
        for (const auto &line : m_lines) {
            if (line.first >= since && line.second.contains(text))
                return line.first;
        }
        return -1;
    }
    int count(const QString &text) const
    {
        int n = 0;
        for (const auto &line : m_lines)
            n += line.second.contains(text);
        return n;
    }
    QString log() const
    {
        QStringList all;
        for (const auto &line : m_lines)
            all << QString::number(line.first) + QLatin1Char(' ') + line.second;
        return all.join(QLatin1Char('\n'));
    }

    // The window, once it is mapped: its id, and its place on the screen.
    QString window(int timeoutMs = 20000)
    {
        QString found;
        (void)QTest::qWaitFor([&] { return !(found = visibleWindow()).isEmpty(); }, timeoutMs);
        return found;
    }
    QString visibleWindow() const
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                        QString::number(m_process.processId()), QStringLiteral("--name"),
                        QStringLiteral("BRENTAL OSPRA MOUSE Q880")})
            .section(QLatin1Char('\n'), 0, 0);
    }
    static QRect geometry(const QString &window)
    {
        QMap<QString, int> values;
        for (const QString &line : xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                                       .split(QLatin1Char('\n')))
            values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
        return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                     values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
    }

    // Pointer and keys, at a point of the window.
    static void moveTo(QPoint screen)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y())});
    }
    static void click(QPoint screen)
    {
        moveTo(screen);
        QTest::qWait(150);
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }

    QTemporaryDir &dir() { return m_dir; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QElapsedTimer m_clock;
    QByteArray m_pending;
    QList<QPair<qint64, QString>> m_lines;
};

// The whole screen now.
inline QImage screenShot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}
