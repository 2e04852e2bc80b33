// ospra_screenshots OUTDIR [--lang English|ChineseSimplified]: the main window and every dialog on the
// virtual mouse, one PNG each, named after the page; then the key panel, each section of the
// assignment dialog with its drop-down grids open, and the DPI panel at 1, 4 and 8 stages.
#include "uifixture.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QQuickWindow>
#include <cstdio>

namespace {

struct Page
{
    const char *file;     // name of the picture
    const char *trigger;  // what the user clicks to open it
    const char *item;     // the page's item
    const char *close;    // what closes it again
};

const Page kPages[] = {
    {"MacroEditor", "macroEditorEntry", "macroEditor", "dialogClose"},
    {"GunControl", "gunEditorEntry", "gunControl", "dialogClose"},
    {"SystemSetting", "systemSettingBar", "systemSetting", "dialogClose"},
    {"Profile", "configButton", "profile", "dialogClose"},
    {"ResetBox", "resetButton", "resetBox", "resetCancel"},
};

bool save(UiFixture &f, const QString &dir, const QString &name)
{
    QTest::mouseMove(f.view(), QPoint(2, 600));  // no hover highlight in the picture
    QTest::qWait(300);                           // let animations end
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!f.view()->grabFramebuffer().save(path)) {
        std::fprintf(stderr, "ospra_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// A picture of one item only, with a little of what surrounds it.
bool savePart(UiFixture &f, const QString &dir, const QString &name, QQuickItem *item)
{
    QTest::mouseMove(f.view(), QPoint(2, 600));
    QTest::qWait(300);
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                           .toAlignedRect()
                           .adjusted(-8, -8, 8, 8)
                           .intersected(QRect(QPoint(0, 0), f.view()->size()));
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!f.view()->grabFramebuffer().copy(area).save(path)) {
        std::fprintf(stderr, "ospra_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The assignment dialog once for each of its sections scrolled to the top of its view, as far as
// the view scrolls; then with each drop-down grid open.
bool saveAssignmentDialog(UiFixture &f, const QString &dir)
{
    f.click(f.item(QStringLiteral("tag2")));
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
    f.click(UiFixture::find(dialog, QStringLiteral("closeImage")));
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
    if (!f.start()) {
        std::fprintf(stderr, "ospra_screenshots: the main window did not come up\n");
        return 1;
    }
    bool ok = save(f, outDir, QStringLiteral("main"));
    for (const Page &page : kPages) {
        f.click(f.item(QLatin1String(page.trigger)));
        QQuickItem *item = f.item(QLatin1String(page.item));
        if (!item || !item->isVisible()) {
            std::fprintf(stderr, "ospra_screenshots: %s did not open\n", page.file);
            ok = false;
            continue;
        }
        ok = save(f, outDir, QLatin1String(page.file)) && ok;
        f.click(UiFixture::find(item, QLatin1String(page.close)));
    }
    ok = savePart(f, outDir, QStringLiteral("KeyMatrix"), f.item(QStringLiteral("keyMatrix"))) && ok;
    ok = saveAssignmentDialog(f, outDir) && ok;
    ok = saveDpiPanel(f, outDir) && ok;
    return ok ? 0 : 1;
}
