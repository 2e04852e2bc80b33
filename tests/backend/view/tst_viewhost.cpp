// SPDX-License-Identifier: GPL-3.0-or-later
#include "hid_thread.h"
#include "myqquickview.h"
#include "ui_controler.h"
#include "viewfixture.h"

#include <QFileDialog>
#include <QQmlComponent>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QtTest>
#include <thread>

namespace {

// Default settings for the data root. Its name key becomes the window title, and its language key
// keeps the language warning away; the title rows drop those keys to check the fallbacks.
const QByteArray kApConfig = "[common]\nname=BRENTAL OSPRA MOUSE Q880\nlanguage=English\n[mouse]\nprofileNo=0\n";

// A window set up by the controller in its own data root.
struct HostFixture
{
    // Members are built in declaration order: data root, link, controller, then window. So the
    // settings exist before setupView reads them. They are destroyed in reverse, so the window
    // goes before the controller.
    explicit HostFixture(const QByteArray &apConfig = kApConfig, const QString &windowName = QString())
        : data(apConfig)
    {
        // An empty settings text stands for no file at all. The file the data root wrote is
        // removed, so setup meets the missing-file case that the "no file" title row expects to be
        // logged.
        if (apConfig.isEmpty())
            QFile::remove(QStringLiteral("modules/setting/apConfig.bin"));
        // Set before setupView, which keeps a given name, names an unnamed window "Widget", and
        // builds the transparent stylesheet from whichever name results.
        window.setObjectName(windowName);
        controler.setupView(&window, &hid);
    }
    // The view that setupView created; the first test checks that it is parented to the window.
    myQQuickView *view() const { return controler.view(); }

    DataRootFixture data;
    // The link handed to setupView; the documents reach this same object as UiView.hid.
    Hid_Thread hid;
    // The controller outlives the window: the document's bindings read it until the window is gone.
    Ui_Controler controler;
    // Declared last, so it is destroyed first, while the controller the document's bindings read
    // still exists.
    QWidget window;
};

} // namespace

// Checks that Ui_Controler::setupView builds a frameless, transparent window around the view, and
// exposes view, controller and link to the documents. It also checks that view and controller
// calls reach the root document either at once or after the event loop, and that the controller
// moves and hides the window.
class TstViewHost : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void setupBuildsTheFramelessWindow_data();
    void setupBuildsTheFramelessWindow();
    void documentsReachTheViewItsControllerAndLink();
    void titleComesFromTheApplicationSettings_data();
    void titleComesFromTheApplicationSettings();
    void documentsHearTheView_data();
    void documentsHearTheView();
    void stageFromAnotherThreadRunsOnTheGuiThread();
    void dragMovesTheWindowByTheOffset_data();
    void dragMovesTheWindowByTheOffset();
    void closeHidesTheWindow();
    void dialogsOfTheWindowKeepTheirOwnLook();
    void startSystemMoveFallsBackWithoutAWindowSystem();
};

void TstViewHost::setupBuildsTheFramelessWindow_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("expected");
    // An empty name is replaced by "Widget", which the stylesheet then uses as its selector.
    QTest::newRow("unnamed window") << QString() << QStringLiteral("Widget");
    QTest::newRow("named window keeps its name") << QStringLiteral("Main") << QStringLiteral("Main");
}

void TstViewHost::setupBuildsTheFramelessWindow()
{
    QFETCH(QString, objectName);
    QFETCH(QString, expected);
    HostFixture f(kApConfig, objectName);

    QCOMPARE(f.window.objectName(), expected);
    QCOMPARE(int(f.window.windowFlags()), 0x2000801);
    QVERIFY(f.window.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(f.window.styleSheet(), QStringLiteral("#%1 { background:transparent; }").arg(expected));
    QVERIFY2(f.view()->errors().isEmpty(), qPrintable(f.view()->errors().value(0).toString()));
    QCOMPARE(f.view()->source(), myQQuickView::rootDocument());
    QCOMPARE(f.view()->parent(), &f.window);
    QCOMPARE(f.view()->widget()->parentWidget(), &f.window);
    QCOMPARE(f.view()->objectName(), QStringLiteral("ui_View"));
    // The window takes the size of the root item.
    QVERIFY(f.view()->rootObject());
    // Read from the loaded root item, so the window size follows the document rather than a fixed
    // number.
    const QSize rootSize(int(f.view()->rootObject()->width()), int(f.view()->rootObject()->height()));
    QCOMPARE(f.window.size(), rootSize);
    // A window manager may not resize it: the document would not follow, leaving a transparent band.
    QCOMPARE(f.window.minimumSize(), rootSize);
    QCOMPARE(f.window.maximumSize(), rootSize);
}

void TstViewHost::dialogsOfTheWindowKeepTheirOwnLook()
{
    HostFixture f;
    f.window.show();
    QFileDialog dialog(&f.window, QStringLiteral("Open File"), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(600, 400);
    // The offscreen platform warns when the dialog is shown. Declaring it keeps the failOnWarning
    // from init from failing the test there.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // The window's transparency stays with the window: the dialog paints its own background.
    const QImage shot = dialog.grab().toImage();
    const QColor expected = dialog.palette().color(QPalette::Window);
    int matching = 0;
    // Samples every tenth pixel each way and counts those equal to the palette's window colour.
    // For 600×400 that is 60×40 = 2400 samples, and more than 240 must match.
    for (int y = 0; y < shot.height(); y += 10)
        for (int x = 0; x < shot.width(); x += 10)
            matching += shot.pixelColor(x, y) == expected;
    QVERIFY2(matching > (shot.width() / 10) * (shot.height() / 10) / 10, qPrintable(QString::number(matching)));
}

namespace {

// An object of the documents' kind reading the view's singletons in the given engine.
std::unique_ptr<QObject> singletonProbe(QQmlEngine *engine)
{
    QQmlComponent component(engine);
    // Reads the three singletons the view registers in its engine; the url only names the probe's
    // source for error messages.
    component.setData("import QtQml\nimport io.github.ospra.view\n"
                      "QtObject { property QtObject view: UiView; property QtObject ctl: UiCtl;"
                      " property QtObject link: UiView.hid }",
                      QUrl(QStringLiteral("qrc:/probe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    // The component errors are logged as a warning, which init's failOnWarning turns into a
    // failure on top of the null check.
    if (!probe)
        qWarning().noquote() << component.errorString();
    return probe;
}

} // namespace

void TstViewHost::documentsReachTheViewItsControllerAndLink()
{
    HostFixture f;
    const std::unique_ptr<QObject> probe = singletonProbe(f.view()->engine());
    QVERIFY(probe);
    QCOMPARE(probe->property("view").value<QObject *>(), f.view());
    QCOMPARE(probe->property("ctl").value<QObject *>(), &f.controler);
    QCOMPARE(probe->property("link").value<QObject *>(), &f.hid);
}

void TstViewHost::titleComesFromTheApplicationSettings_data()
{
    QTest::addColumn<QByteArray>("apConfig");
    QTest::addColumn<QString>("title");
    QTest::newRow("named") << kApConfig << QStringLiteral("BRENTAL OSPRA MOUSE Q880");
    QTest::newRow("no name") << QByteArray("[common]\ndeviceCount=0\n") << QString();
    QTest::newRow("no file") << QByteArray() << QString();
}

void TstViewHost::titleComesFromTheApplicationSettings()
{
    QFETCH(QByteArray, apConfig);
    QFETCH(QString, title);
    // What the settings lack falls back to defaults, and the log says so.
    if (apConfig.isEmpty())
        expectWarning("^missing settings file \".*apConfig.bin\" - its keys read as unset until written$");
    // Both the "no name" and "no file" rows lack a language key, so both expect an empty language
    // code to be refused.
    if (!apConfig.contains("language="))
        expectWarning("^language code refused: \"the name is empty\" \"\"$");
    HostFixture f(apConfig);
    QCOMPARE(f.window.windowTitle(), title);
}

void TstViewHost::documentsHearTheView_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("atOnce");  // what the root has seen when the call returns
    QTest::addColumn<QString>("later");   // ... and after the event loop ran
    // An empty atOnce means the call only reaches the root once the event loop runs; direct rows
    // show the same log before and after.
    QTest::newRow("initUI is queued") << "initUI" << "" << "initUI();";
    QTest::newRow("runUI is queued") << "runUI" << "" << "run();";
    QTest::newRow("view setBusy is direct") << "setBusy(250)" << "setProtectUI(250);" << "setProtectUI(250);";
    QTest::newRow("setCurrentDPI is direct") << "setCurrentDPI(3)" << "setCurrentDPI(3);" << "setCurrentDPI(3);";
    QTest::newRow("controller setBusy(int)") << "ctl.setBusy(40)" << "setProtectUI(40);" << "setProtectUI(40);";
    QTest::newRow("controller setBusy() unlocks") << "ctl.setBusy()" << "setProtectUI(0);" << "setProtectUI(0);";
    QTest::newRow("keyboard hook is queued") << "detectKeyboard" << "" << "detectKeyboard(true,4);";
    QTest::newRow("mouse hook is queued") << "detectMouse" << "" << "detectMouse(false,241,10,4000000000);";
}

void TstViewHost::documentsHearTheView()
{
    QFETCH(QString, call);
    QFETCH(QString, atOnce);
    QFETCH(QString, later);
    HostFixture f;
    myQQuickView *view = f.view();
    loadRecorderRoot(view, f.data.dir);
    QVERIFY(view->rootObject());

    // Maps each row's call text to the action it performs on the view or controller.
    const QHash<QString, std::function<void()>> calls{
        {"initUI", [&] { view->initUI(); }},
        {"runUI", [&] { view->runUI(); }},
        {"setBusy(250)", [&] { view->setBusy(250); }},
        {"setCurrentDPI(3)", [&] { view->setCurrentDPI(3); }},
        {"ctl.setBusy(40)", [&] { f.controler.setBusy(40); }},
        {"ctl.setBusy()", [&] { f.controler.setBusy(); }},
        {"detectKeyboard", [&] { view->detectKeyboard(true, 0x04); }},
        {"detectMouse", [&] { view->detectMouse(false, 0xF1, 10, 4000000000u); }},
    };
    calls.value(call)();
    QCOMPARE(rootLog(view), atOnce);
    // A single pass of the event loop is enough to deliver every queued call of the rows.
    QCoreApplication::processEvents();
    QCOMPARE(rootLog(view), later);
}

void TstViewHost::stageFromAnotherThreadRunsOnTheGuiThread()
{
    HostFixture f;
    myQQuickView *view = f.view();
    loadRecorderRoot(view, f.data.dir);

    // stageChanged is emitted from a thread that is not the GUI thread. The root only records the
    // stage once the GUI thread processes events, so nothing is logged before processEvents.
    std::thread listener([view] {
        view->stageChanged(2);
        view->stageChanged(5);
    });
    // Joined before checking, so both emissions have happened and the order 2 then 5 is kept in
    // the log.
    listener.join();
    QCOMPARE(rootLog(view), QString());
    QCoreApplication::processEvents();
    QCOMPARE(rootLog(view), QStringLiteral("setCurrentDPI(2);setCurrentDPI(5);"));
}

void TstViewHost::dragMovesTheWindowByTheOffset_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("right and down") << QPoint(15, 7);
    QTest::newRow("left and up") << QPoint(-30, -12);
    QTest::newRow("vertical only") << QPoint(0, 9);
}

void TstViewHost::dragMovesTheWindowByTheOffset()
{
    QFETCH(QPoint, offset);
    HostFixture f;
    // The offsets are relative to the current position. onXChanged moves only x, and after
    // onYChanged the window sits at start + offset, e.g. start (200,100) with (15,7) gives
    // (215,107).
    f.window.move(200, 100);
    const QPoint start = f.window.pos();

    f.controler.onXChanged(offset.x());
    QCOMPARE(f.window.pos(), start + QPoint(offset.x(), 0));
    f.controler.onYChanged(offset.y());
    QCOMPARE(f.window.pos(), start + offset);
}

void TstViewHost::closeHidesTheWindow()
{
    HostFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // Closing only hides the window: the view and controller stay usable, so it can be shown
    // again.
    f.controler.onClose();
    QVERIFY(!f.window.isVisible());
    QVERIFY(f.view());  // nothing is torn down
}

void TstViewHost::startSystemMoveFallsBackWithoutAWindowSystem()
{
    HostFixture f;
    // Before the window exists, and on a platform that cannot move windows itself (offscreen), the
    // documents are told to move it by offsets.
    QVERIFY(!f.controler.startSystemMove());
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // Other platforms may start a system move, so the result is checked only offscreen.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QVERIFY(!f.controler.startSystemMove());
}

int main(int argc, char *argv[])
{
    // The graphics API must be chosen before any Quick window exists, so it is set before the
    // application object and the fixtures.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    TstViewHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewhost.moc"
