// ospra_screenshots OUTDIR [--lang English|ChineseSimplified]: the main window and every dialog on the
// virtual mouse, one PNG each, named after the page.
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
    return ok ? 0 : 1;
}
