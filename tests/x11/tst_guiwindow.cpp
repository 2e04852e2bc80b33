// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// `ospra --emulate 553` on a real X server (Xvfb, see CMakeLists.txt): its window is mapped at the
// size of the UI and shows something, and a screenshot of the screen is kept in the test output.
class TstGuiWindow : public QObject
{
    Q_OBJECT

private slots:
    void emulatedMouseShowsTheWindow();
};

namespace {

// Returns only xdotool's trimmed standard output, after waiting up to 5 s for it to finish.
QString xdotool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace

void TstGuiWindow::emulatedMouseShowsTheWindow()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs an X display (the test runs under xvfb-run) and xdotool");

    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("run"));
    // The directory is owner-only (0700), since Qt checks the permissions of XDG_RUNTIME_DIR.
    QFile::setPermissions(data.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ospra.*=true"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), data.filePath(QStringLiteral("run")));
    QProcess ospra;
    ospra.setProcessEnvironment(env);
    ospra.setProcessChannelMode(QProcess::MergedChannels);
    // OSPRA_BIN must be a string literal macro. The data root is a fresh subdirectory of the
    // temporary one.
    ospra.start(QStringLiteral(OSPRA_BIN), {QStringLiteral("--emulate"), QStringLiteral("553"), QStringLiteral("--data-dir"),
                                            data.filePath(QStringLiteral("root"))});

    // The window carries the device table's name as its title.
    QString window;
    // Polls for up to 20 s and keeps the first window id when several windows match.
    QTRY_VERIFY_WITH_TIMEOUT(!(window = xdotool({"search", "--onlyvisible", "--name", "BRENTAL OSPRA MOUSE Q880"})
                                         .section(QLatin1Char('\n'), 0, 0))
                                  .isEmpty(),
                             20000);
    QMap<QString, int> geometry;
    // The --shell output is KEY=value lines such as WIDTH=1024. Each one becomes a map entry, and
    // missing keys read as 0.
    for (const QString &line : xdotool({"getwindowgeometry", "--shell", window}).split(QLatin1Char('\n')))
        geometry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    QCOMPARE(QSize(geometry.value("WIDTH"), geometry.value("HEIGHT")), QSize(1024, 640));
    // The window's place on screen, at the size just checked.
    const QRect area(geometry.value("X"), geometry.value("Y"), 1024, 640);

    // Rendered once the window's area holds more than the empty screen's one colour.
    QImage shot;
    // Grabs the whole screen (window 0) and samples every eighth pixel in each direction of the
    // window's area. For 1024x640 that is 128 by 80 points. The grab stays in shot for saving.
    auto colours = [&] {
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QSet<QRgb> seen;
        const QImage part = shot.copy(area);
        for (int y = 0; y < part.height(); y += 8)
            for (int x = 0; x < part.width(); x += 8)
                seen.insert(part.pixel(x, y));
        return seen.size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(colours() > 1, 10000);

    QDir().mkpath(QStringLiteral(OSPRA_TEST_OUTPUT));
    // The file name is joined to OSPRA_TEST_OUTPUT at compile time, so that macro must be a
    // literal too.
    const QString file = QStringLiteral(OSPRA_TEST_OUTPUT "/ospra-emulate-553.png");
    QVERIFY(shot.save(file));
    qInfo("screenshot: %s", qPrintable(file));

    ospra.terminate();
    // The program must exit within 10 s of SIGTERM, with code 0.
    QVERIFY(ospra.waitForFinished(10000));
    QCOMPARE(ospra.exitCode(), 0);
}

QTEST_MAIN(TstGuiWindow)
#include "tst_guiwindow.moc"
