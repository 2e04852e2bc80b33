// SPDX-License-Identifier: GPL-3.0-or-later
#include "dpiarea.h"
#include "ui_controler.h"
#include "uifixture.h"

#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QSignalSpy>

namespace {

// Hides the window as its close button does and lets the deferred release run.
void hideToTray(UiFixture &f)
{
    f.window->controler()->onClose();
    QVERIFY(!f.window->isVisible());
    QCoreApplication::processEvents();
}

// The process's private memory in kB, as the system counts it.
qint64 privateMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).simplified().split(' ').value(0).toLongLong();
    return -1;
}

// Brings the window back as the tray does.
bool showFromTray(UiFixture &f)
{
    // Offscreen a window cannot be raised, and Qt says so.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    f.window->showWindow();
    return QTest::qWaitFor([&f] { return f.window->isVisible() && f.root() && f.root()->isVisible(); }, 5000);
}

} // namespace

class TstHiddenWindow : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    // Hidden to the tray, the window keeps no scene; shown again it shows the stored profile and the
    // stage the mouse is on, including a change that came while it was hidden, at once and without
    // asking the mouse.
    void hiddenWindowLetsGoOfItsSceneAndComesBackAsItWas()
    {
        UiFixture f;
        QSettings(f.dir.filePath(QStringLiteral("modules/setting/name.bin")), QSettings::IniFormat)
            .setValue(QStringLiteral("profile/profileName"), QStringList{"Standard0", "Second1"});
        QVERIFY(f.start());
        f.call("changeProfile", {1});
        QVERIFY(f.waitForMouse());
        QTRY_VERIFY(f.view()->isEnabled());
        f.mouse()->raiseStageChange(3);
        QTRY_COMPARE(f.item("dpiSetting")->property("currentDPI").toInt(), 2);
        f.window->move(140, 90);
        const QRect placed = f.window->geometry();

        const QPointer<QQuickWidget> scene = f.scene();
        const QPointer<QQmlEngine> engine = f.view()->engine();
        hideToTray(f);
        QVERIFY(f.view()->isSceneReleased());
        QCOMPARE(f.root(), nullptr);
        // The widget and its engine go with the scene; the view, its link and the tray stay.
        QVERIFY(scene.isNull());
        QVERIFY(engine.isNull());
        QCOMPARE(f.view()->widget(), nullptr);
        QVERIFY(!f.window->testAttribute(Qt::WA_WState_Created));
        QCOMPARE(f.window->hid().view(), f.view());
        QVERIFY(f.window->hid().isListenerRunning());

        QSignalSpy notices(f.view(), &myQQuickView::noticeRequested);
        f.mouse()->raiseStageChange(4);
        QTRY_COMPARE(notices.count(), 1);
        f.mouse()->clearCommands();

        QVERIFY(showFromTray(f));
        QVERIFY(!f.view()->isSceneReleased());
        // A new scene on the window, whose documents reach the same view.
        QCOMPARE(f.scene()->parentWidget(), f.window.get());
        QVERIFY(f.scene()->isVisible());
        QCOMPARE(f.window->geometry(), placed);
        QCOMPARE(myQQuickView::ofEngine(f.view()->engine()), f.view());
        QVERIFY(f.root()->property("ready").toBool());
        QVERIFY(f.view()->isEnabled());
        QVERIFY(!f.item("powerOnLogo")->isVisible());
        QVERIFY(!f.item("busyIndicator")->isVisible());
        QVERIFY(f.item("menuUp")->isVisible());
        QCOMPARE(f.root()->property("profileNo").toInt(), 1);
        QCOMPARE(f.item("profileList")->property("currentSelect").toInt(), 1);
        QCOMPARE(f.item("dpiSetting")->property("currentDPI").toInt(), 3);
        QCOMPARE(f.root()->property("language").toString(), QStringLiteral("English"));
        QCOMPARE(f.commands(), QStringList());

        // The scene built again works like the first: the mouse's stage changes reach it.
        f.mouse()->raiseStageChange(2);
        QTRY_COMPARE(f.item("dpiSetting")->property("currentDPI").toInt(), 1);
    }

    // What the scene alone holds is never thrown away: a change not yet saved, or the power-on lock
    // still running (its end would be lost with the scene).
    void sceneWithUnsavedStateStaysWhole_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("unsaved DPI stages") << "unsaved";
        QTest::newRow("power-on lock") << "locked";
    }
    void sceneWithUnsavedStateStaysWhole()
    {
        QFETCH(QString, state);
        UiFixture f;
        QQuickItem *dpi = nullptr;
        if (state == QLatin1String("unsaved")) {
            QVERIFY(f.start());
            dpi = f.item("dpiSetting");
            dpi->findChild<DpiArea *>()->setValue(0, 800);
        } else {
            f.showAndConnect();
            QTRY_VERIFY(f.root()->isVisible());
        }
        QQuickItem *root = f.root();

        hideToTray(f);
        QVERIFY(!f.view()->isSceneReleased());
        QCOMPARE(f.root(), root);
        QVERIFY(showFromTray(f));

        QCOMPARE(f.root(), root);
        if (dpi) {
            QVERIFY(f.root()->property("hasUnsaved").toBool());
            QCOMPARE(dpi->property("values").value<QList<int>>().value(0), 800);
        }
        QVERIFY(f.waitUntilReady());
    }

    // Every hide drops a whole scene and every show makes a new one; nothing of the old ones may stay
    // behind (the textures of their pictures once did, 1.5 MB a round).
    void hidingAndShowingLeavesNothingBehind()
    {
        UiFixture f;
        QVERIFY(f.start());
        constexpr int kWarmUp = 2;
        constexpr int kRounds = 10;
        qint64 warm = 0;
        for (int round = 0; round < kWarmUp + kRounds; ++round) {
            hideToTray(f);
            QVERIFY(f.view()->isSceneReleased());
            if (round == kWarmUp)
                warm = privateMemoryKb();
            QVERIFY(showFromTray(f));
            QVERIFY(f.waitUntilReady());
        }
        hideToTray(f);
        const qint64 grown = privateMemoryKb() - warm;
        QVERIFY(warm > 0);
        QVERIFY2(grown < 4 * 1024, qPrintable(QStringLiteral("%1 kB more after %2 rounds").arg(grown).arg(kRounds)));
    }

    // A mouse that comes while the window is hidden is brought up when the window comes back.
    void mouseConnectedWhileHiddenComesUpOnShow()
    {
        UiFixture f;
        QVERIFY(f.start());
        f.mouse()->unplug();
        // The listener's word on the removal comes first, so it cannot land after the plug.
        QTRY_VERIFY(!f.window->hid().isListenerRunning());
        QTRY_COMPARE(f.window->controler()->deviceState(), QStringLiteral("removed"));
        QTest::qWait(50);
        hideToTray(f);
        QVERIFY(f.view()->isSceneReleased());

        f.mouse()->plug();
        f.window->checkDevice();
        QVERIFY(f.window->isConnected());
        QVERIFY(f.view()->isSceneReleased());

        QVERIFY(showFromTray(f));
        QCOMPARE(f.window->controler()->deviceState(), QStringLiteral("connected"));
        QVERIFY(f.waitUntilReady());
        QVERIFY(f.root()->property("isPownOn").toBool());
        QVERIFY(f.item("menuUp")->isVisible());
    }
};

QTEST_MAIN(TstHiddenWindow)
#include "tst_hiddenwindow.moc"
