// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowinputsource.h"

#include <QApplication>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTest>
#include <QVBoxLayout>

// Without desktop-wide capture, the buttons pressed on the program's own window are counted once
// each, although Qt hands every event to the window, its widgets and an embedded scene in turn.
class WindowInputSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void clicksOnTheWindowAreCountedOnce_data()
    {
        QTest::addColumn<bool>("onScene");
        QTest::newRow("plain widget") << false;
        QTest::newRow("embedded scene") << true;
    }
    void clicksOnTheWindowAreCountedOnce()
    {
        QFETCH(bool, onScene);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *scene = new QQuickWidget(&window);
        auto *plain = new QWidget(&window);
        plain->setMinimumSize(50, 50);
        scene->setMinimumSize(50, 50);
        layout->addWidget(scene);
        layout->addWidget(plain);
        // Offscreen windows take no size hints, and Qt says so as the window shows.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QStringList reports;
        WindowInputSource source;
        QVERIFY(source.start({[&](const KeyboardHookEvent &event) { reports << QString::number(event.scanCode, 16); },
                              [&](const MouseHookEvent &event) {
                                  reports << QStringLiteral("%1@%2,%3").arg(event.message, 0, 16).arg(event.x).arg(event.y);
                              }}));
        // Clicks enter through the window system, as a user's would.
        QWidget *target = onScene ? static_cast<QWidget *>(scene) : plain;
        QWindow *handle = window.windowHandle();
        const QPoint inWindow = target->mapTo(&window, QPoint(5, 6));
        const QPoint global = target->mapToGlobal(QPoint(5, 6));
        const QString at = QStringLiteral("@%1,%2").arg(global.x()).arg(global.y());

        QTest::mouseDClick(handle, Qt::LeftButton, {}, inWindow);
        QTest::mouseClick(handle, Qt::RightButton, {}, inWindow);
        QTest::mouseClick(handle, Qt::MiddleButton, {}, inWindow);
        QTest::mouseClick(handle, Qt::BackButton, {}, inWindow);
        QCOMPARE(reports, (QStringList{"201" + at, "202" + at, "201" + at, "202" + at, "204" + at, "205" + at,
                                       "207" + at, "208" + at}));

        reports.clear();
        source.stop();
        QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow);
        QCOMPARE(reports, QStringList{});
    }
};

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    WindowInputSourceTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_windowinputsource.moc"
