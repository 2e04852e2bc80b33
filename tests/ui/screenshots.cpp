// SPDX-License-Identifier: GPL-3.0-or-later
// ospra_screenshots OUTDIR [--lang CODE]: the main window and every dialog on the
// virtual mouse, one PNG each, named after the page; then the key panel, each section of the
// assignment dialog with its drop-down grids open, the list of languages, the failure bar, the DPI panel at 1, 4 and 8 stages, the keyboard's
// focus mark on a few kinds of control, and the panels shown without a usable mouse.
#include "ui_controler.h"
#include "uifixture.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMouseEvent>
#include <QQuickWindow>
#include <cstdio>

namespace {

struct Page
{
    const char *file;     // name of the picture
    const char *trigger;  // what the user clicks to open it
    const char *item;     // the page's item
    const char *close;    // what closes it again (searched in the page first)
};

const Page kPages[] = {
    {"MacroEditor", "macroEditorEntry", "macroEditor", "dialogClose"},
    {"GunControl", "gunEditorEntry", "gunControl", "dialogClose"},
    {"SystemSetting", "systemSettingBar", "systemSetting", "dialogClose"},
    {"Profile", "configButton", "profile", "dialogClose"},
    {"ResetBox", "resetButton", "resetBox", "resetCancel"},
    {"KeyAssigment", "tag0", "keyAssigment", "closeImage"},
    {"HelpMenu", "helpButton", "helpMenu", "helpButton"},
};

// The view once animations have ended, without hover highlights: the pointer leaves the view, which
// clears every hovered item.
QImage settledFrame(UiFixture &f)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.scene(), &leave);
    QTest::qWait(300);
    return f.view()->grabFramebuffer();
}

bool write(const QImage &picture, const QString &dir, const QString &name)
{
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!picture.save(path)) {
        std::fprintf(stderr, "ospra_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool save(UiFixture &f, const QString &dir, const QString &name)
{
    return write(settledFrame(f), dir, name);
}

// Hovers before clicking, as a pointer does: an item pressed without having been hovered keeps its
// hover highlight after the pointer has gone.
void click(UiFixture &f, QQuickItem *item)
{
    const QPointF at = f.centre(item);
    QMouseEvent move(QEvent::MouseMove, at, f.scene()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(f.scene(), &move);
    f.click(item);
}

// A picture of one item only, with a little of what surrounds it.
bool savePart(UiFixture &f, const QString &dir, const QString &name, QQuickItem *item)
{
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                           .toAlignedRect()
                           .adjusted(-8, -8, 8, 8)
                           .intersected(QRect(QPoint(0, 0), f.view()->size()));
    return write(settledFrame(f).copy(area), dir, name);
}

// The assignment dialog once for each of its sections scrolled to the top of its view, as far as
// the view scrolls; then with each drop-down grid open.
bool saveAssignmentDialog(UiFixture &f, const QString &dir)
{
    click(f, f.item(QStringLiteral("tag2")));
    QQuickItem *dialog = f.item(QStringLiteral("keyAssigment"));
    auto *scroller = f.item(QStringLiteral("scroller"));
    auto *content = scroller->property("contentItem").value<QQuickItem *>();
    const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
    bool ok = true;
    qreal last = -1;
    for (QQuickItem *section : f.item(QStringLiteral("sections"))->childItems()) {
        const qreal y = std::min(section->y(), end);
        if (!section->isVisible() || y == last)
            continue;  // hidden, or the view cannot scroll any further
        last = y;
        scroller->setProperty("contentY", y);
        ok = savePart(f, dir, QStringLiteral("KeyAssigment-") + section->objectName(), dialog) && ok;
    }
    for (const char *name : {"mediaGrid", "windowsGrid", "shortcutGrid"}) {
        QQuickItem *grid = f.item(QLatin1String(name));
        scroller->setProperty("contentY",
                              std::min(grid->mapToItem(content, QPointF(0, 0)).y() - 40, end));
        f.click(UiFixture::find(grid, QStringLiteral("field")));
        UiFixture::settled(grid);
        ok = savePart(f, dir, QStringLiteral("KeyAssigment-") + QLatin1String(name), dialog) && ok;
        QMetaObject::invokeMethod(grid, "closeMenu");
        UiFixture::settled(grid);
    }
    scroller->setProperty("contentY", 0);
    click(f, UiFixture::find(dialog, QStringLiteral("closeImage")));
    return ok;
}

// The system settings page with its list of languages open.
bool saveLanguageList(UiFixture &f, const QString &dir)
{
    click(f, f.item(QStringLiteral("systemSettingBar")));
    QQuickItem *list = f.item(QStringLiteral("languageList"));
    f.click(UiFixture::find(list, QStringLiteral("field")));
    UiFixture::settled(list);
    const bool ok = save(f, dir, QStringLiteral("SystemSetting-languageList"));
    QMetaObject::invokeMethod(list, "closeMenu");
    UiFixture::settled(list);
    click(f, UiFixture::find(f.item(QStringLiteral("systemSetting")), QStringLiteral("dialogClose")));
    return ok;
}

// The failure bar, after a Save the mouse did not take.
bool saveFailureBar(UiFixture &f, const QString &dir)
{
    QQuickItem *light = f.item(QStringLiteral("lightControl"));
    light->setProperty("speedStep", 0);
    light->setProperty("isSave", true);
    f.mouse()->setFault(VirtualMouse::Fault::FailWrite);
    click(f, f.item(QStringLiteral("saveButton")));
    QQuickItem *bar = f.item(QStringLiteral("failureBar"));
    const bool ok = QTest::qWaitFor([bar] { return bar->isVisible(); }, 5000)
                    && save(f, dir, QStringLiteral("FailureBar"));
    f.mouse()->setFault(VirtualMouse::Fault::None);
    f.view()->dismissFailure();
    click(f, f.item(QStringLiteral("saveButton")));
    return ok;
}

bool saveDpiPanel(UiFixture &f, const QString &dir)
{
    QQuickItem *panel = f.item(QStringLiteral("dpiSetting"));
    QQuickItem *list = f.item(QStringLiteral("stageList"));
    bool ok = true;
    for (int count : {1, 4, 8}) {
        f.click(UiFixture::find(list, QStringLiteral("field")));
        UiFixture::settled(list);
        f.click(UiFixture::find(list, QStringLiteral("rows")), QPointF(20, 24 * (count - 1) + 12));
        UiFixture::settled(list);
        ok = savePart(f, dir, QStringLiteral("DpiSetting-%1").arg(count), panel) && ok;
    }
    return ok;
}

// Two macros in the library, so that the editor's lists and menus have something to show.
void storeSampleMacros(UiFixture &f)
{
    QDir(f.dir.path()).mkpath(QStringLiteral("modules/macro"));
    const QList<QPair<QString, QStringList>> macros{
        {QStringLiteral("Jump"), {"1,Space", "0,120", "2,Space", "3,MS-L", "0,40", "4,MS-L"}},
        {QStringLiteral("Reload"), {"1,R", "0,50", "2,R"}},
    };
    QStringList names;
    for (const auto &[name, events] : macros) {
        QSettings macro(f.dir.filePath(QStringLiteral("modules/macro/") + name + QStringLiteral(".bin")),
                        QSettings::IniFormat);
        macro.setValue(QStringLiteral("config/total"), events.size());
        macro.setValue(QStringLiteral("config/repeat"), 1);
        for (int i = 0; i < events.size(); ++i)
            macro.setValue(QStringLiteral("macro/%1").arg(i), events.at(i));
        names << name;
    }
    QSettings(f.dir.filePath(QStringLiteral("modules/setting/name.bin")), QSettings::IniFormat)
        .setValue(QStringLiteral("macro/macroName"), names);
}

// The macro editor with a macro selected, its two context menus and its insert-key box.
bool saveMacroEditorStates(UiFixture &f, const QString &dir)
{
    click(f, f.item(QStringLiteral("macroEditorEntry")));
    QQuickItem *editor = f.item(QStringLiteral("macroEditor"));
    QQuickItem *macros = UiFixture::find(editor, QStringLiteral("macroList"));
    QQuickItem *events = UiFixture::find(editor, QStringLiteral("actionList"));
    f.click(macros, QPointF(40, 13));
    QTest::mouseClick(f.scene(), Qt::RightButton, {}, f.scenePoint(events, QPointF(120, 27 + 13)));
    bool ok = save(f, dir, QStringLiteral("MacroEditor-eventMenu"));
    QMetaObject::invokeMethod(editor, "macroEditorFocus");
    QTest::mouseClick(f.scene(), Qt::RightButton, {}, f.scenePoint(macros, QPointF(40, 13)));
    ok = save(f, dir, QStringLiteral("MacroEditor-macroMenu")) && ok;
    QMetaObject::invokeMethod(editor, "macroEditorFocus");
    QMetaObject::invokeMethod(editor, "macroMenuCmd", Q_ARG(QVariant, 2));
    QMetaObject::invokeMethod(editor, "detectInput", Q_ARG(QVariant, true), Q_ARG(QVariant, 0x2C));
    ok = save(f, dir, QStringLiteral("MacroEditor-insertKey")) && ok;
    click(f, f.item(QStringLiteral("insertOk")));
    click(f, UiFixture::find(editor, QStringLiteral("dialogClose")));
    return ok;
}

// The panel that stands in for the pages: the mouse unplugged while the window was up, then back but
// not this user's to open, then a window that started without any mouse.
bool saveDeviceStates(UiFixture &f, const QString &dir, const QString &language)
{
    auto shows = [](UiFixture &fixture, const char *state) {
        return QTest::qWaitFor([&] { return fixture.window->controler()->deviceState() == QLatin1String(state); }, 3000);
    };
    f.mouse()->unplug();
    bool ok = shows(f, "removed") && save(f, dir, QStringLiteral("Disconnected"));
    f.mouse()->setFault(VirtualMouse::Fault::DenyOpen);
    f.mouse()->plug();
    f.window->checkDevice();
    ok = shows(f, "denied") && save(f, dir, QStringLiteral("NoPermission")) && ok;

    UiFixture empty(QStringLiteral("553"), language);
    empty.mouse()->unplug();
    empty.showAndConnect();
    return shows(empty, "absent") && save(empty, dir, QStringLiteral("NoMouse")) && ok;
}

// Presses Tab until an item named `name` has the keyboard, at most once round the window.
bool tabTo(UiFixture &f, const QString &name)
{
    QQuickItem *target = f.item(name);
    for (int i = 0; i < 80; ++i) {
        QQuickItem *focused = f.view()->quickWindow()->activeFocusItem();
        if (focused && (focused == target || target->isAncestorOf(focused)))
            return true;
        QTest::keyClick(f.scene(), Qt::Key_Tab);
    }
    std::fprintf(stderr, "ospra_screenshots: Tab does not reach %s\n", qPrintable(name));
    return false;
}

// The focus mark on a row, a button, a drop-down and a field of the window, and on a radio button
// and a capture box of the assignment dialog, each reached with Tab as a person would.
bool saveFocusMarks(UiFixture &f, const QString &dir)
{
    f.window->activateWindow();
    f.scene()->setFocus();
    if (!QTest::qWaitForWindowActive(f.window.get())) {
        std::fprintf(stderr, "ospra_screenshots: the window does not take the keyboard\n");
        return false;
    }
    struct Mark
    {
        const char *control;
        const char *around;  // the part of the window the picture shows
    };
    const Mark window[] = {{"keyRow1", "keyMatrix"}, {"reportRateList", "reportRate"},
                           {"stageList", "dpiSetting"}, {"rField", "lightControl"}, {"saveButton", "saveButton"}};
    bool ok = true;
    for (const Mark &mark : window) {
        ok = tabTo(f, QLatin1String(mark.control))
             && savePart(f, dir, QStringLiteral("Focus-") + QLatin1String(mark.control), f.item(QLatin1String(mark.around)))
             && ok;
    }
    f.click(f.item(QStringLiteral("tag1")));
    QQuickItem *dialog = f.item(QStringLiteral("keyAssigment"));
    for (const char *control : {"choice2", "fireBox"}) {
        ok = tabTo(f, QLatin1String(control))
             && savePart(f, dir, QStringLiteral("Focus-KeyAssigment-") + QLatin1String(control), dialog) && ok;
    }
    QTest::keyClick(f.scene(), Qt::Key_Escape);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Language of the texts."),
                                  QStringLiteral("LANGUAGE"), QStringLiteral("English"));
    parser.addOption(lang);
    parser.addPositionalArgument(QStringLiteral("OUTDIR"), QStringLiteral("Where the pictures go."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString outDir = QDir(parser.positionalArguments().first()).absolutePath();
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "ospra_screenshots: cannot create %s\n", qPrintable(outDir));
        return 1;
    }

    UiFixture f(QStringLiteral("553"), parser.value(lang));
    storeSampleMacros(f);
    f.showAndConnect();
    // The power-on logo shows while the first lock lasts.
    bool ok = QTest::qWaitFor([&f] { return f.root() && f.root()->isVisible(); }, 5000)
              && save(f, outDir, QStringLiteral("PowerOn"));
    if (!f.waitUntilReady()) {
        std::fprintf(stderr, "ospra_screenshots: the main window did not come up\n");
        return 1;
    }
    ok = save(f, outDir, QStringLiteral("main")) && ok;
    f.call("controlUIEnable", {false});
    ok = save(f, outDir, QStringLiteral("Busy")) && ok;
    f.call("controlUIEnable", {true});
    for (const Page &page : kPages) {
        click(f, f.item(QLatin1String(page.trigger)));
        QQuickItem *item = f.item(QLatin1String(page.item));
        if (!item || !item->isVisible()) {
            std::fprintf(stderr, "ospra_screenshots: %s did not open\n", page.file);
            ok = false;
            continue;
        }
        ok = save(f, outDir, QLatin1String(page.file)) && ok;
        // A menu closes by what opened it, outside the menu.
        QQuickItem *close = UiFixture::find(item, QLatin1String(page.close));
        click(f, close ? close : f.item(QLatin1String(page.close)));
    }
    ok = savePart(f, outDir, QStringLiteral("KeyMatrix"), f.item(QStringLiteral("keyMatrix"))) && ok;
    ok = saveAssignmentDialog(f, outDir) && ok;
    ok = saveLanguageList(f, outDir) && ok;
    ok = saveDpiPanel(f, outDir) && ok;
    ok = saveMacroEditorStates(f, outDir) && ok;
    ok = saveFocusMarks(f, outDir) && ok;
    ok = saveFailureBar(f, outDir) && ok;
    // Last: it unplugs the mouse.
    ok = saveDeviceStates(f, outDir, parser.value(lang)) && ok;
    return ok ? 0 : 1;
}
