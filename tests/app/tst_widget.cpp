// SPDX-License-Identifier: GPL-3.0-or-later
#include "describedmouse.h"
#include "viewfixture.h"

#include "clock.h"
#include "ui_controler.h"
#include "userevent.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArray kMouseTable = R"([common]
language=English
deviceCount=1
name=BRENTAL OSPRA MOUSE Q880
[0]
type=1
vid=04d9
pid=a1ee
usagePage=ff00
usage=ff00
usagePage2=ff01
usage2=ff01
reportLength=32
[mouse]
profileNo=0
)";

// Counts what the device check asks the HID layer for.
class CountingIo : public HidIo
{
public:
    explicit CountingIo(HidIo *inner)
        : m_inner(inner)
    {
    }
    QList<HidInterfaceInfo> enumerate(quint16 vid, quint16 pid) override
    {
        ++enumerations;
        return m_inner->enumerate(vid, pid);
    }
    std::unique_ptr<HidDevice> open(const QByteArray &path) override { return m_inner->open(path); }
    QString lastError() const override { return m_inner->lastError(); }
    bool lastOpenDenied() const override { return m_inner->lastOpenDenied(); }

    int enumerations = 0;

private:
    HidIo *m_inner;
};

// Lets the event loop deliver what is posted, and what that posts in turn.
void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QStringList s_messages;
QtMessageHandler s_previousHandler = nullptr;
// Writes every message down and passes it on to the test's own handler.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    s_messages << message;
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

// The main window on a virtual mouse in virtual time, in its own data root, with a root document that
// writes down the root functions called.
struct WidgetFixture
{
    explicit WidgetFixture(const QByteArray &apConfig = kMouseTable, bool trayAvailable = true,
                           const VirtualMouseModel &model = {})
        : data(apConfig)
        , mouse(model)
        , counting(&mouse)
        , window(link(trayAvailable))
    {
        loadRecorderRoot(window.view(), data.dir);
        s_messages.clear();
        s_previousHandler = qInstallMessageHandler(collect);
    }
    ~WidgetFixture() { qInstallMessageHandler(s_previousHandler); }

    // Called as the window is built.
    WidgetLink link(bool trayAvailable)
    {
        expectNoTrayOffscreen();
        WidgetLink l;
        l.io = &counting;
        l.trayAvailable = trayAvailable;
        return l;
    }

    // A device check, and the operation it started on the mouse, ended.
    void check()
    {
        window.checkDevice();
        QVERIFY(QTest::qWaitFor([this] { return !window.view()->linkWorker()->isBusy(); }, 10000));
    }

    QStringList notices() const
    {
        QStringList found;
        for (const QString &message : s_messages) {
            if (message.startsWith(QLatin1String("notice: ")))
                found << message.mid(8);
        }
        return found;
    }

    DataRootFixture data;
    VirtualClock clock;
    ScopedClock installed{&clock};
    VirtualMouse mouse;
    CountingIo counting;
    Widget window;
};

} // namespace

class TstWidget : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void checkConnectsTheMouse();
    void connectReadsTheProfileImagesOf560Mice_data();
    void connectReadsTheProfileImagesOf560Mice();
    void listenerReachesTheViewAndTray();
    void checkWithoutMouseShowsWhy_data();
    void checkWithoutMouseShowsWhy();
    void withoutTrayTheWindowStaysReachable();
    void closeQuitsOnlyWithoutTray_data();
    void closeQuitsOnlyWithoutTray();
    void deniedMouseIsReportedOnce();
    void deviceChangesRestartOneCheck();
    void deviceChangeWhileListening_data();
    void deviceChangeWhileListening();
    void virtualHotplugReachesTheDeviceTimer();
    void onlyTheRunEventRunsTheUi_data();
    void onlyTheRunEventRunsTheUi();
    void restoreRequests_data();
    void restoreRequests();
    void trayMenuAndQuit();
    void quitEndsTheOperationAtItsNextCommand();
    void trayMenuAndNoticesSpeakTheStoredLanguage();
};

void TstWidget::checkConnectsTheMouse()
{
    WidgetFixture f;
    f.window.hid().waitHidFree();  // leave the link taken, as a command cut short would
    f.window.view()->setEnabled(false);
    QSignalSpy checked(&f.window, &Widget::deviceChecked);

    f.check();

    QCOMPARE(checked.size(), 1);
    QVERIFY(f.window.isConnected());
    QVERIFY(s_messages.contains(QStringLiteral("Device Connect")));
    QVERIFY(f.window.hid().isHidFree());
    QCOMPARE(f.window.hid().currentDeviceIndex(), 0);
    QCOMPARE(f.notices(), QStringList{QStringLiteral("Detect Device")});
    QVERIFY(f.window.view()->isEnabled());
    // initUI during the check, run once the event loop has caught up.
    QCOMPARE(rootLog(f.window.view()), QString());
    drainEvents();
    QCOMPARE(rootLog(f.window.view()), QStringLiteral("initUI();run();"));
}

void TstWidget::connectReadsTheProfileImagesOf560Mice_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("recoil");
    QTest::addColumn<QStringList>("commands");  // code and first parameter of each command sent
    // The listener start sets its key-option bit first (get, then set).
    QTest::newRow("560") << "560" << false << QStringList{"81 00", "01 08", "8C 00", "8C 01"};
    QTest::newRow("560 with recoil") << "560" << true
                                     << QStringList{"81 00", "01 08", "8C 00", "8C 01", "8C 02", "8C 03", "8C 04"};
    QTest::newRow("553") << "553" << true << QStringList{"83 00", "03 00"};
}

void TstWidget::connectReadsTheProfileImagesOf560Mice()
{
    QFETCH(QString, family);
    QFETCH(bool, recoil);
    QFETCH(QStringList, commands);
    DescribedMouse::Values described;
    described.family = family;
    described.recoil = recoil;
    const DescribedMouse mouse(described);
    VirtualMouseModel model;
    model.family = family;
    WidgetFixture f(kMouseTable, true, model);

    f.check();

    QStringList sent;
    for (const VirtualCommand &command : f.mouse.commands())
        sent << QString::fromLatin1(command.block.left(2).toHex(' ').toUpper());
    QCOMPARE(sent, commands);
}

void TstWidget::listenerReachesTheViewAndTray()
{
    WidgetFixture f;
    f.check();
    QVERIFY(f.window.hid().isListenerRunning());
    drainEvents();
    // The pages came up and asked the mouse for its stage on the link worker.
    QTRY_VERIFY(!f.window.view()->linkWorker()->isBusy());

    f.mouse.raiseStageChange(2);
    QTRY_VERIFY(rootLog(f.window.view()).endsWith(QLatin1String("setCurrentDPI(2);")));
    QTRY_COMPARE(f.notices().value(1), QStringLiteral("DPI Switch to "));

    // Unplugged: the listener ends at once, the window says so and a check follows.
    QElapsedTimer sinceUnplug;
    sinceUnplug.start();
    f.mouse.unplug();
    QTRY_COMPARE(f.window.controler()->deviceState(), QStringLiteral("removed"));
    QVERIFY2(sinceUnplug.elapsed() < 1000, qPrintable(QString::number(sinceUnplug.elapsed())));
    QVERIFY(!f.window.hid().isListenerRunning());
    QVERIFY(!f.window.isConnected());
    QCOMPARE(f.notices().last(), QStringLiteral("Mouse disconnected"));
    // The title bar stays usable; the state panel covers the pages.
    QVERIFY(f.window.view()->isEnabled());
    QVERIFY(f.window.deviceTimer().isActive());
}

void TstWidget::checkWithoutMouseShowsWhy_data()
{
    QTest::addColumn<QByteArray>("apConfig");
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<int>("enumerations");
    QTest::newRow("deviceCount 0") << QByteArray("[common]\ndeviceCount=0\n") << true << 0;
    QTest::newRow("deviceCount missing") << QByteArray("[common]\nname=x\n") << true << 0;
    QTest::newRow("no settings file") << QByteArray() << true << 0;
    QTest::newRow("mouse unplugged") << kMouseTable << false << 1;
}

void TstWidget::checkWithoutMouseShowsWhy()
{
    QFETCH(QByteArray, apConfig);
    QFETCH(bool, plugged);
    QFETCH(int, enumerations);
    // Settings without a language fall back to the default, and say so.
    if (apConfig != kMouseTable) {
        expectWarning("^language code refused: \"the name is empty\" \"\"$");
    }
    WidgetFixture f(apConfig);
    if (apConfig.isEmpty())
        QFile::remove(QStringLiteral("modules/setting/apConfig.bin"));
    if (!plugged)
        f.mouse.unplug();
    f.window.show();

    f.check();

    QVERIFY(!f.window.isConnected());
    QVERIFY(s_messages.contains(QStringLiteral("Device DisConnect")));
    // A window that vanished would look like a crash; it stays and its panel says what is missing.
    QVERIFY(f.window.isVisible());
    QCOMPARE(f.window.controler()->deviceState(), QStringLiteral("absent"));
    QCOMPARE(f.counting.enumerations, enumerations);
    QVERIFY(f.notices().isEmpty());
    drainEvents();
    QCOMPARE(rootLog(f.window.view()), QString());
}

void TstWidget::withoutTrayTheWindowStaysReachable()
{
    WidgetFixture f(kMouseTable, false);
    f.mouse.unplug();
    f.window.show();
    f.check();
    QVERIFY(f.window.isVisible());
    QCOMPARE(f.window.controler()->deviceState(), QStringLiteral("absent"));
    // The title bar must move and close the window.
    QVERIFY(f.window.view()->isEnabled());

    f.mouse.plug();
    f.check();
    QCOMPARE(f.window.controler()->deviceState(), QStringLiteral("connected"));
    QVERIFY(f.window.view()->isEnabled());

    // Unplugged after being connected, the window says the mouse went away.
    f.window.hid().stopListener();
    f.window.hid().waitForListener();
    f.mouse.unplug();
    f.check();
    QCOMPARE(f.window.controler()->deviceState(), QStringLiteral("removed"));
}

void TstWidget::closeQuitsOnlyWithoutTray_data()
{
    QTest::addColumn<bool>("trayAvailable");
    QTest::newRow("tray: closing hides, the program stays") << true;
    QTest::newRow("no tray: closing quits") << false;
}

void TstWidget::closeQuitsOnlyWithoutTray()
{
    QFETCH(bool, trayAvailable);
    WidgetFixture f(kMouseTable, trayAvailable);
    f.check();
    f.window.show();
    QTimer::singleShot(0, f.window.controler(), &Ui_Controler::onClose);
    QTimer stays;  // ends the loop when closing did not
    stays.setSingleShot(true);
    connect(&stays, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    stays.start(500);
    QCOMPARE(QCoreApplication::exec(), trayAvailable ? 7 : 0);
    QCOMPARE(f.window.isVisible(), !trayAvailable);
    QVERIFY(f.window.trayIcon());
}

void TstWidget::deniedMouseIsReportedOnce()
{
    WidgetFixture f;
    f.mouse.setFault(VirtualMouse::Fault::DenyOpen);
    f.check();
    f.check();
    QVERIFY(!f.window.isConnected());
    QCOMPARE(f.window.controler()->deviceState(), QStringLiteral("denied"));
    QCOMPARE(f.notices().size(), 1);
    QVERIFY2(f.notices().first().contains(QLatin1String("70-ospra.rules"))
                 && f.notices().first().contains(QLatin1String("udevadm trigger --subsystem-match=hidraw --action=add")),
             qPrintable(f.notices().first()));

    // Once fixed, the mouse connects; a later refusal is news again.
    f.mouse.setFault(VirtualMouse::Fault::None);
    f.check();
    QVERIFY(f.window.isConnected());
    f.mouse.setFault(VirtualMouse::Fault::DenyOpen);
    f.check();
    QCOMPARE(f.notices().size(), 3);
}

void TstWidget::deviceChangesRestartOneCheck()
{
    WidgetFixture f;
    QSignalSpy checked(&f.window, &Widget::deviceChecked);
    QCOMPARE(f.window.deviceTimer().interval(), 2048);

    f.window.deviceChanged();
    QTest::qWait(1000);
    f.window.deviceChanged();
    QTest::qWait(1000);
    QElapsedTimer sinceLast;
    f.window.deviceChanged();
    sinceLast.start();
    QVERIFY(checked.isEmpty());

    QVERIFY(checked.wait(4000));
    const qint64 after = sinceLast.elapsed();
    QVERIFY2(after >= 2040 && after < 2600, qPrintable(QString::number(after)));
    QTest::qWait(300);
    QCOMPARE(checked.size(), 1);
}

void TstWidget::deviceChangeWhileListening_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("unplugged");
    QTest::newRow("another device came or went") << "none" << false;
    QTest::newRow("a second mouse came") << "second" << false;
    QTest::newRow("the mouse in use went away") << "unplug" << true;
}

void TstWidget::deviceChangeWhileListening()
{
    QFETCH(QString, change);
    QFETCH(bool, unplugged);
    WidgetFixture f;
    f.check();
    QVERIFY(f.window.hid().isListenerRunning());
    if (change == QLatin1String("second"))
        f.mouse.setSecondMouse(true);
    if (change == QLatin1String("unplug"))
        f.mouse.unplug();

    // Decided on the spot from the system's list of devices, or by the listener, which wakes at once.
    f.window.deviceChanged();
    QTRY_COMPARE(f.window.controler()->deviceState(), unplugged ? QStringLiteral("removed") : QStringLiteral("connected"));
    QCOMPARE(f.window.isConnected(), !unplugged);
    QCOMPARE(f.window.hid().isListenerRunning(), !unplugged);
    QCOMPARE(f.window.deviceTimer().isActive(), unplugged);
    f.window.hid().stopListener();
    f.window.hid().waitForListener();
    drainEvents();
    QCOMPARE(f.notices().count(QStringLiteral("Mouse disconnected")), unplugged ? 1 : 0);
}

void TstWidget::virtualHotplugReachesTheDeviceTimer()
{
    VirtualMouse mouse;
    DataRootFixture data(kMouseTable);
    WidgetLink link;
    link.io = &mouse;
    link.virtualMouse = &mouse;
    expectNoTrayOffscreen();
    Widget window(link);
    QVERIFY(!window.deviceTimer().isActive());
    mouse.unplug();
    QTRY_VERIFY(window.deviceTimer().isActive());

    // The tray menu offers the virtual mouse's controls before "Quit (&Q)".
    QStringList texts;
    for (QAction *action : window.trayMenu()->actions()) {
        if (!action->isSeparator())
            texts << action->text() + (action->isEnabled() ? "" : " (disabled)");
    }
    QCOMPARE(texts, (QStringList{"Unplug virtual mouse (disabled)", "Plug virtual mouse", "Press DPI button (disabled)",
                                 "Show", "Quit (&Q)"}));
}

void TstWidget::onlyTheRunEventRunsTheUi_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("log");
    QTest::newRow("1000 with 2177") << 1000 << 2177 << "run();";
    QTest::newRow("1000 with another value") << 1000 << 2176 << "";
    QTest::newRow("another type with 2177") << 1001 << 2177 << "";
}

void TstWidget::onlyTheRunEventRunsTheUi()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(QString, log);
    WidgetFixture f;
    struct OtherEvent : QEvent
    {
        OtherEvent(int type, int value)
            : QEvent(QEvent::Type(type))
            , value(value)
        {
        }
        int value;
    };
    QEvent *event = type == UserEvent::kType ? static_cast<QEvent *>(new UserEvent(value)) : new OtherEvent(type, value);
    QCoreApplication::postEvent(&f.window, event);
    drainEvents();
    QCOMPARE(rootLog(f.window.view()), log);
}

void TstWidget::restoreRequests_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("restored");
    // Without a mouse the window comes back too: its panel says what is missing.
    QTest::newRow("second start, connected") << true << "message" << true;
    QTest::newRow("second start, no mouse") << false << "message" << true;
    QTest::newRow("tray double click, connected") << true << "double" << true;
    QTest::newRow("tray double click, no mouse") << false << "double" << true;
    // StatusNotifierItem panels report every activation as a single click.
    QTest::newRow("tray single click") << true << "single" << true;
    QTest::newRow("tray menu Show") << false << "show" << true;
    QTest::newRow("tray context click") << true << "context" << false;
    QTest::newRow("tray middle click") << true << "middle" << false;
}

void TstWidget::restoreRequests()
{
    QFETCH(bool, connected);
    QFETCH(QString, request);
    QFETCH(bool, restored);
    WidgetFixture f;
    // Offscreen a window cannot be raised, and Qt says so.
    if (restored && QGuiApplication::platformName() == QLatin1String("offscreen"))
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    if (!connected)
        f.mouse.unplug();
    f.check();
    QCOMPARE(f.window.isConnected(), connected);
    f.window.hide();

    if (request == QLatin1String("message"))
        f.window.receiveMessage(QString());
    else if (request == QLatin1String("double"))
        f.window.trayIconActivated(QSystemTrayIcon::DoubleClick);
    else if (request == QLatin1String("single"))
        f.window.trayIconActivated(QSystemTrayIcon::Trigger);
    else if (request == QLatin1String("show"))
        f.window.trayMenu()->actions().at(f.window.trayMenu()->actions().size() - 2)->trigger();
    else if (request == QLatin1String("middle"))
        f.window.trayIconActivated(QSystemTrayIcon::MiddleClick);
    else
        f.window.trayIconActivated(QSystemTrayIcon::Context);
    QVERIFY(!f.window.isVisible());  // restored by the event loop, not inside the request
    QCoreApplication::processEvents();
    QCOMPARE(f.window.isVisible(), restored);
}

void TstWidget::trayMenuAndQuit()
{
    WidgetFixture f;
    QCOMPARE(f.window.trayIcon()->toolTip(), QStringLiteral("BRENTAL OSPRA MOUSE Q880"));
    QVERIFY(!f.window.trayIcon()->icon().isNull());
    const QList<QAction *> actions = f.window.trayMenu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.first()->text(), QStringLiteral("Show"));
    QCOMPARE(actions.last()->text(), QStringLiteral("Quit (&Q)"));
    QVERIFY(f.window.trayMenu()->styleSheet().startsWith(
        QLatin1String("QMenu { border: 1px solid rgb(100, 100, 100); background: rgb(68, 69, 73); }")));

    f.window.hid().setListenerRunning(true);
    QTimer::singleShot(0, actions.last(), &QAction::trigger);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!f.window.hid().isListenerRunning());
}

// A quit (SIGTERM, the tray's Quit) while an operation holds the link: its next command neither waits
// for the link nor goes out, so the operation ends there, storing nothing, and the program with it.
void TstWidget::quitEndsTheOperationAtItsNextCommand()
{
    WidgetFixture f;
    f.window.checkDevice();
    QVERIFY(f.window.isConnected());
    QVERIFY(f.window.hid().waitHidFree());  // the operation's command under way
    const int sent = f.mouse.commands().size();
    f.clock.takeSleeps();

    f.window.exitSYS();
    // What waits for the link while that command runs gives up at once,
    QVERIFY(!f.window.hid().waitHidFree());
    QCOMPARE(f.clock.takeSleeps(), QList<int>());
    // and once it has ended the next one does not start either.
    f.window.hid().releaseHid();
    QVERIFY(!f.window.hid().waitHidFree());
    QCOMPARE(f.mouse.commands().size(), sent);
}

void TstWidget::trayMenuAndNoticesSpeakTheStoredLanguage()
{
    QByteArray table = kMouseTable;
    table.replace("name=BRENTAL OSPRA MOUSE Q880", "name=BRENTAL OSPRA MOUSE Q880\nlanguage=Pig");
    DataRootFixture data(table);
    QDir().mkpath(QStringLiteral("modules/i18n"));
    QFile file(QStringLiteral("modules/i18n/Pig.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // "Show" left out: the built-in text stands in for a slot the table leaves empty.
    file.write("[window]\ntotal=10\n0=\n1=Uitqay (&Q)\n8=Etectday Eviceday\n");
    file.close();
    VirtualMouse mouse;
    WidgetLink link;
    link.io = &mouse;
    expectNoTrayOffscreen();
    Widget window(link);

    QStringList texts;
    for (QAction *action : window.trayMenu()->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{"Show", "Uitqay (&Q)"}));

    s_messages.clear();
    s_previousHandler = qInstallMessageHandler(collect);
    window.checkDevice();
    qInstallMessageHandler(s_previousHandler);
    QVERIFY2(s_messages.contains(QStringLiteral("notice: Etectday Eviceday")), qPrintable(s_messages.join('\n')));
}

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TstWidget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_widget.moc"
