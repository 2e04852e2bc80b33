// SPDX-License-Identifier: GPL-3.0-or-later
#include "buildinfo.h"
#include "desktopbus.h"
#include "ospraprocess.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// The real program on Xvfb with a real window manager (openbox), driven with xdotool as a person
// would: what offscreen tests cannot see (hover, the window manager's moves, the tray, notices).
// Screenshots of each state go to test-output/desktop/.
class TstDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void dialogsStayPutUnderThePointer_data();
    void dialogsStayPutUnderThePointer();
    void titleBarDragMovesTheWindow();
    void unplugShowsTheDisconnectedState();
    void trayActivationShowsTheWindow_data();
    void trayActivationShowsTheWindow();
    void withoutTrayClosingQuits_data();
    void withoutTrayClosingQuits();
    void hiddenStartWaitsInTheTray_data();
    void hiddenStartWaitsInTheTray();
    void windowMatchesItsMenuEntry();

private:
    // Starts ospra and waits for its ready window; its place on the screen.
    QRect startReady(OspraProcess &ospra);
    void keep(const QString &name);

    QProcess m_windowManager;
    TrayHost m_tray;
    NotificationService m_notifications;
    QString m_output;
};

namespace {

bool windowManagerRuns()
{
    QProcess probe;
    probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    probe.waitForFinished(5000);
    return probe.readAllStandardOutput().contains("window id");
}

// A few points of the window's pages and background; a dialog's mask or the state panel darkens them.
QList<QPoint> samplePoints()
{
    return {{300, 600}, {560, 620}, {100, 140}, {660, 100}, {450, 300}};
}

QList<QRgb> sample(const QImage &shot, QPoint origin)
{
    QList<QRgb> colours;
    for (QPoint p : samplePoints())
        colours << shot.pixel(origin + p);
    return colours;
}

} // namespace

void TstDesktop::initTestCase()
{
    for (const char *tool : {"openbox", "xdotool", "xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is needed (tools/install-deps installs it)").arg(tool)));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a display and a session bus: run through ctest (xvfb-run, dbus-run-session)");
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QVERIFY(m_windowManager.waitForStarted());
    QVERIFY(QTest::qWaitFor(windowManagerRuns, 10000));
    m_output = QStringLiteral(OSPRA_TEST_OUTPUT "/desktop");
    QDir().mkpath(m_output);
}

void TstDesktop::cleanupTestCase()
{
    m_windowManager.terminate();
    m_windowManager.waitForFinished(5000);
}

void TstDesktop::init()
{
    m_notifications.notices.clear();
}

void TstDesktop::cleanup()
{
    m_tray.unregisterFromBus();
    m_notifications.unregisterFromBus();
}

QRect TstDesktop::startReady(OspraProcess &ospra)
{
    const QString window = ospra.window();
    if (window.isEmpty())
        return {};
    // The power-on lock lasts a second; the pages take input after it.
    QTest::qWait(1500);
    return OspraProcess::geometry(window);
}

void TstDesktop::keep(const QString &name)
{
    const QString file = m_output + QLatin1Char('/') + name + QStringLiteral(".png");
    QVERIFY(screenShot().save(file));
    qInfo("screenshot: %s", qPrintable(file));
}

void TstDesktop::dialogsStayPutUnderThePointer_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QPoint>("opener");  // in the window
    const QList<QPair<const char *, QPoint>> dialogs{
        {"assignment dialog", {172, 166}}, {"macro editor", {76, 402}}, {"recoil editor", {69, 431}},
        {"system settings", {139, 520}},   {"profiles", {808, 620}},    {"reset box", {888, 620}},
    };
    for (const char *language : {"English", "ChineseSimplified"}) {
        for (const auto &[name, opener] : dialogs)
            QTest::addRow("%s %s", language, name) << QString::fromLatin1(language) << opener;
    }
}

void TstDesktop::dialogsStayPutUnderThePointer()
{
    QFETCH(QString, language);
    QFETCH(QPoint, opener);
    OspraProcess ospra(QStringLiteral("553"), language);
    const QRect before = startReady(ospra);
    QVERIFY2(before.isValid(), qPrintable(ospra.log()));
    const QList<QRgb> closed = sample(screenShot(), before.topLeft());

    OspraProcess::click(before.topLeft() + opener);
    QTRY_VERIFY_WITH_TIMEOUT(sample(screenShot(), before.topLeft()) != closed, 3000);
    // A person moves the mouse a little after a click; the window must not follow.
    for (int i = 0; i < 10; ++i) {
        xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("3"), QStringLiteral("2")});
        QTest::qWait(30);
    }
    QTest::qWait(200);
    QCOMPARE(OspraProcess::geometry(ospra.window()), before);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    keep(QStringLiteral("dialog-") + name);

    // Tab walks the dialog's fields with a visible mark; Esc closes it and the window is as before.
    xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    QTest::qWait(300);
    keep(QStringLiteral("focus-") + name);
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_COMPARE_WITH_TIMEOUT(sample(screenShot(), before.topLeft()), closed, 3000);
    QCOMPARE(OspraProcess::geometry(ospra.window()), before);
}

void TstDesktop::titleBarDragMovesTheWindow()
{
    OspraProcess ospra;
    const QRect before = startReady(ospra);
    QVERIFY2(before.isValid(), qPrintable(ospra.log()));
    const QPoint by(60, 40);

    auto drag = [&](QPoint from) {
        const QPoint press = before.topLeft() + from;
        OspraProcess::moveTo(press);
        QTest::qWait(100);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int step = 1; step <= 4; ++step) {
            QTest::qWait(60);
            OspraProcess::moveTo(press + by * step / 4);
        }
        QTest::qWait(150);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QTest::qWait(300);
    };

    // The background only closes drop-downs; the title bar moves the window, through the window
    // manager, by exactly the drag.
    drag(QPoint(300, 600));
    QCOMPARE(OspraProcess::geometry(ospra.window()), before);
    drag(QPoint(660, 30));
    QTRY_COMPARE(OspraProcess::geometry(ospra.window()), before.translated(by));

    // After the window manager's move the pages still take clicks: the Key 2 row opens its dialog.
    const QRect moved = before.translated(by);
    const QList<QRgb> closed = sample(screenShot(), moved.topLeft());
    OspraProcess::click(moved.topLeft() + QPoint(172, 166));
    QTRY_VERIFY_WITH_TIMEOUT(sample(screenShot(), moved.topLeft()) != closed, 3000);
    keep(QStringLiteral("title-bar-dragged"));
}

void TstDesktop::unplugShowsTheDisconnectedState()
{
    QVERIFY(m_tray.registerOnBus());
    QVERIFY(m_notifications.registerOnBus());
    OspraProcess ospra;
    const QRect area = startReady(ospra);
    QVERIFY2(area.isValid(), qPrintable(ospra.log()));
    QTRY_VERIFY(!m_tray.itemOwner().isEmpty());
    const QList<QRgb> connected = sample(screenShot(), area.topLeft());
    QTRY_VERIFY(m_notifications.notices.contains(QStringLiteral("Info: Detect Device")));

    const int unplug = TrayItem::menuEntry(m_tray.itemOwner(), QStringLiteral("Unplug virtual mouse"));
    QVERIFY(unplug >= 0);
    const qint64 asked = ospra.now();
    QVERIFY(TrayItem::click(m_tray.itemOwner(), unplug));
    QTRY_VERIFY(ospra.lineAt(QStringLiteral("the window shows: removed"), asked) >= 0);
    const qint64 took = ospra.lineAt(QStringLiteral("the window shows: removed"), asked) - asked;
    QVERIFY2(took < 1000, qPrintable(QString::number(took)));

    // The panel covers the pages, the window stays where it was and the desktop got the notice.
    QTRY_VERIFY_WITH_TIMEOUT(sample(screenShot(), area.topLeft()) != connected, 1000);
    QCOMPARE(OspraProcess::geometry(ospra.window()), area);
    QTRY_VERIFY(m_notifications.notices.contains(QStringLiteral("Info: Mouse disconnected")));
    keep(QStringLiteral("unplugged"));

    // Plugged back in: found by the next check, the pages return.
    const int plug = TrayItem::menuEntry(m_tray.itemOwner(), QStringLiteral("Plug virtual mouse"));
    QVERIFY(plug >= 0);
    const qint64 plugged = ospra.now();
    QVERIFY(TrayItem::click(m_tray.itemOwner(), plug));
    QTRY_VERIFY_WITH_TIMEOUT(ospra.lineAt(QStringLiteral("the window shows: connected"), plugged) >= 0, 5000);
}

void TstDesktop::trayActivationShowsTheWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click on the icon") << "activate";
    QTest::newRow("menu entry Show") << "Show";
}

void TstDesktop::trayActivationShowsTheWindow()
{
    QFETCH(QString, how);
    QVERIFY(m_tray.registerOnBus());
    OspraProcess ospra;
    const QRect area = startReady(ospra);
    QVERIFY2(area.isValid(), qPrintable(ospra.log()));
    QTRY_VERIFY(!m_tray.itemOwner().isEmpty());
    // Moved away from where the window manager placed it, so that coming back there is not luck.
    xdotool({QStringLiteral("windowmove"), ospra.visibleWindow(), QString::number(area.x() + 37),
             QString::number(area.y() + 23)});
    QRect moved;
    QTRY_VERIFY((moved = OspraProcess::geometry(ospra.visibleWindow())).topLeft() != area.topLeft());

    // The close button puts the window away into the tray; the program stays.
    OspraProcess::click(moved.topLeft() + QPoint(1001, 26));
    QTRY_VERIFY(ospra.visibleWindow().isEmpty());
    QTest::qWait(500);
    QCOMPARE(ospra.process().state(), QProcess::Running);
    // Hidden, it keeps no scene.
    QVERIFY2(ospra.lineAt(QStringLiteral("scene released while hidden")) >= 0, qPrintable(ospra.log()));

    if (how == QLatin1String("activate")) {
        QVERIFY(TrayItem::activate(m_tray.itemOwner()));
    } else {
        const int show = TrayItem::menuEntry(m_tray.itemOwner(), how);
        QVERIFY(show >= 0);
        QVERIFY(TrayItem::click(m_tray.itemOwner(), show));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!ospra.visibleWindow().isEmpty(), 3000);
    // Its native window was made again, where the window was.
    QTRY_COMPARE(OspraProcess::geometry(ospra.visibleWindow()), moved);
    keep(QStringLiteral("shown-from-tray-") + how);
}

void TstDesktop::withoutTrayClosingQuits_data()
{
    QTest::addColumn<QString>("emulate");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shows");
    QTest::newRow("title bar close") << "553" << "button" << "connected";
    QTest::newRow("window manager close (Alt+F4)") << "553" << "alt+F4" << "connected";
    // The permission panel covers the pages, not the title bar.
    QTest::newRow("mouse not this user's, title bar close") << "553,fault=denyopen" << "button" << "denied";
}

void TstDesktop::withoutTrayClosingQuits()
{
    QFETCH(QString, emulate);
    QFETCH(QString, how);
    QFETCH(QString, shows);
    OspraProcess ospra(emulate);
    const QRect area = startReady(ospra);
    QVERIFY2(area.isValid(), qPrintable(ospra.log()));
    QCOMPARE(ospra.count(QStringLiteral("no system tray: closing the window quits ospra")), 1);
    if (shows != QLatin1String("connected")) {
        QVERIFY(ospra.lineAt(QStringLiteral("the window shows: ") + shows) >= 0);
        keep(QStringLiteral("no-tray-") + shows);
    }

    if (how == QLatin1String("button")) {
        OspraProcess::click(area.topLeft() + QPoint(1001, 26));
    } else {
        OspraProcess::click(area.topLeft() + QPoint(660, 30));  // focus it
        xdotool({QStringLiteral("key"), how});
    }
    QVERIFY2(ospra.process().waitForFinished(5000), qPrintable(ospra.log()));
    QCOMPARE(ospra.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(ospra.process().exitCode(), 0);
}

void TstDesktop::hiddenStartWaitsInTheTray_data()
{
    QTest::addColumn<bool>("tray");
    QTest::newRow("with a tray") << true;
    // Nothing could bring a hidden window back: it shows.
    QTest::newRow("without a tray") << false;
}

void TstDesktop::hiddenStartWaitsInTheTray()
{
    QFETCH(bool, tray);
    if (tray)
        QVERIFY(m_tray.registerOnBus());
    OspraProcess ospra(QStringLiteral("553"), QString(), {QStringLiteral("--hidden")});
    if (!tray) {
        QVERIFY2(!ospra.window().isEmpty(), qPrintable(ospra.log()));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_tray.itemOwner().isEmpty(), 10000);
    // Connected to the mouse, and still no window.
    QTRY_VERIFY_WITH_TIMEOUT(ospra.lineAt(QStringLiteral("Device Connect")) >= 0, 10000);
    QTest::qWait(1500);
    QVERIFY2(ospra.visibleWindow().isEmpty(), qPrintable(ospra.log()));
    QCOMPARE(ospra.process().state(), QProcess::Running);

    QVERIFY(TrayItem::activate(m_tray.itemOwner()));
    QTRY_VERIFY_WITH_TIMEOUT(!ospra.visibleWindow().isEmpty(), 5000);
}

namespace {

// A property of a window as the task bar reads it, "NAME = value" without its type; empty when unset.
QString windowProperty(const QString &window, const char *name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-notype"), QStringLiteral("-id"), window, QString::fromLatin1(name)});
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
        return {};
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    return line.contains(QLatin1String("not found")) ? QString() : line;
}

// The value of a key of the installed menu entry's main group.
QString menuEntryValue(const QString &key)
{
    QFile entry(QStringLiteral(OSPRA_SOURCE_DIR "/packaging/" OSPRA_APP_ID ".desktop"));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QString &line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace

// A task bar pairs a window with its menu entry by WM_CLASS and StartupWMClass, and shows the
// window's own icon; without them it shows a generic icon and cannot pin the program.
void TstDesktop::windowMatchesItsMenuEntry()
{
    OspraProcess ospra;
    const QString window = ospra.window();
    QVERIFY2(!window.isEmpty(), qPrintable(ospra.log()));
    const QString wmClass = menuEntryValue(QStringLiteral("StartupWMClass"));
    QVERIFY(!wmClass.isEmpty());
    // Instance and class: the class is the program's, whatever name the executable was started by.
    const QString found = windowProperty(window, "WM_CLASS");
    QVERIFY2(found.endsWith(QStringLiteral(", \"%1\"").arg(wmClass)), qPrintable(found));
    QVERIFY2(windowProperty(window, "_NET_WM_ICON").contains(QLatin1String("Icon (")), "the window has no icon");
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TstDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
