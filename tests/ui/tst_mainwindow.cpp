// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_controler.h"
#include "buildinfo.h"
#include "uifixture.h"

#include <QDesktopServices>
#include <QQmlComponent>
#include <QQmlEngine>

namespace {

// Converts each entry of the variant's list with toString; a variant that holds no list gives an
// empty result.
QStringList strings(const QVariant &value)
{
    QStringList list;
    for (const QVariant &entry : value.toList())
        list << entry.toString();
    return list;
}

// Two profiles, so a switch has somewhere to go.
void storeTwoProfiles(UiFixture &f)
{
    // Written before start, so the window reads two profile names when it starts.
    QSettings names(f.dir.filePath(QStringLiteral("modules/setting/name.bin")), QSettings::IniFormat);
    names.setValue(QStringLiteral("profile/profileName"), QStringList{"Standard0", "Second1"});
}

// Every image item under `from`, hidden ones included.
QList<QQuickItem *> images(QQuickItem *from)
{
    QList<QQuickItem *> found;
    // Matches by class name, so Image and every other item built on Qt Quick's image base is
    // collected.
    if (from->inherits("QQuickImageBase"))
        found << from;
    for (QQuickItem *child : from->childItems())
        found << images(child);
    return found;
}

// Stands in for the desktop's URL handler.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher()
    {
        // Routes http and https to this object's open slot, so QDesktopServices::openUrl records
        // the address instead of starting a browser.
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        // Removes both handlers, so no later test is routed to this object once it is destroyed.
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // URLs in the order they were opened.
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};


// Colour arithmetic of the backdrop drawing: its base gradient, the title band's gradient, and one colour
// laid over another with an opacity.
QColor mix(const QColor &under, const QColor &over, double alpha)
{
    // Interpolates each channel linearly: alpha 0 gives under, 1 gives over. For the red channel,
    // 0x16 (22) under and 0x08 (8) over at alpha 0.5 give 15/255.
    return QColor::fromRgbF(float(under.redF() + (over.redF() - under.redF()) * alpha),
                            float(under.greenF() + (over.greenF() - under.greenF()) * alpha),
                            float(under.blueF() + (over.blueF() - under.blueF()) * alpha));
}

QColor baseAt(int y)
{
    // A vertical gradient over the 640-px height, sampled at the pixel centre: y 0 uses alpha
    // 0.5/640 and y 639 uses 639.5/640.
    return mix(QColor(0x16, 0x16, 0x1a), QColor(0x08, 0x08, 0x0a), (y + 0.5) / 640);
}

QColor bandAt(int y)
{
    // The title band's gradient, over 72 px; y 20 uses alpha 20.5/72, about 0.285.
    return mix(QColor(0x1c, 0x1c, 0x20), QColor(0x03, 0x03, 0x03), (y + 0.5) / 72);
}

// The stage light's opacity at a pixel: 0.55 at (512, 330), 0.16 at 180 px, none from 300 px.
double glowAt(QPoint p)
{
    // t is the distance from the pixel centre to (512, 330), in units of 300 px. Below t 0.6 the
    // opacity falls linearly from 0.55 to 0.16, then to 0 at t 1; both pieces give 0.16 at t 0.6.
    // For (330, 250) the distance is about 198.1 px, so t is about 0.66 and the opacity about
    // 0.136.
    const double t = std::hypot(p.x() + 0.5 - 512, p.y() + 0.5 - 330) / 300;
    return t < 0.6 ? 0.55 - 0.39 * t / 0.6 : t < 1 ? 0.16 * (1 - t) / 0.4 : 0;
}

// The dialogs built the first time they open: the item that opens each, and the page, whose name also
// names its language table.
struct OnDemandPage
{
    // The data-row name used in dialogsAreBuiltOnFirstOpen.
    const char *row;
    // The item clicked to open the dialog.
    const char *trigger;
    // The dialog's item name; its language table and its "<page>Lang" property are found through
    // it.
    const char *page;
};
// Shared by everyPictureLoads, which opens each dialog so its pictures exist, and
// dialogsAreBuiltOnFirstOpen, which makes a row of each.
const OnDemandPage kOnDemandPages[] = {{"assignment", "tag2", "keyAssigment"},
                                       {"macro editor", "macroEditorEntry", "macroEditor"},
                                       {"recoil editor", "gunEditorEntry", "gunControl"},
                                       {"system settings", "systemSettingBar", "systemSetting"}};

// Used for the stage light's mix and for the title band's rule.
const QColor kGlow(0x09, 0x34, 0x7f);
// The grid line's colour, laid over the base at 3.5% opacity in backdropDrawsTheFrame.
const QColor kGridLine = Qt::white;

} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void startUpUnlocksAndShowsTheWindow();
    void secondInitUiRereadsOnlyTheStage();
    void setCurrentDpi_data();
    void setCurrentDpi();
    void profileChoice_data();
    void profileChoice();
    void saveWhenClean();
    void saveTurnsRedWhileAPanelIsUnsaved();
    void saveSendsThePanelsInOrder();
    void failedSaveKeepsThePanelUnsaved_data();
    void failedSaveKeepsThePanelUnsaved();
    void failedProfileSwitchStaysOnTheAppliedProfile();
    void failedFactoryResetSaysSoOnce();
    void helpMenu_data();
    void helpMenu();
    void helpMenuShowsItsEntriesWhole_data();
    void helpMenuShowsItsEntriesWhole();
    void everyPictureLoads();
    void navigation_data();
    void navigation();
    void dialogsAreBuiltOnFirstOpen_data();
    void dialogsAreBuiltOnFirstOpen();
    void resetBoxStaysInsideTheWindow_data();
    void resetBoxStaysInsideTheWindow();
    void onlyTheTitleBarMovesTheWindow_data();
    void onlyTheTitleBarMovesTheWindow();
    void withoutAUsableMouseAPanelStandsInForThePages_data();
    void withoutAUsableMouseAPanelStandsInForThePages();
    void backdropDrawsTheFrame();
    void englishFileMatchesTheBuiltInTexts();
    void shortLanguageTableKeepsBuiltInTexts();
};

void TstMainWindow::startUpUnlocksAndShowsTheWindow()
{
    // Start-up is done by hand here instead of through start(), so the locked state can be seen
    // before it ends.
    UiFixture f;
    f.window->showNormal();
    f.window->checkDevice();
    QTRY_VERIFY(f.root()->isVisible());
    QVERIFY(f.item("powerOnLogo")->isVisible());
    // While the device is checked, the view is disabled and the power-on logo and busy indicator
    // are shown.
    QVERIFY(!f.view()->isEnabled());
    QVERIFY(f.item("busyIndicator")->isVisible());

    // Within 3 s the window must unlock, hide the logo and indicator, and show menuUp.
    QTRY_VERIFY_WITH_TIMEOUT(f.view()->isEnabled(), 3000);
    QVERIFY(!f.item("powerOnLogo")->isVisible());
    QVERIFY(!f.item("busyIndicator")->isVisible());
    QVERIFY(f.item("menuUp")->isVisible());
    QVERIFY(f.root()->property("isPownOn").toBool());
    QCOMPARE(f.root()->property("language").toString(), QStringLiteral("English"));
    // The root's url must equal the common/url stored in apConfig.bin.
    QCOMPARE(f.root()->property("url").toString(), f.stored("apConfig.bin", "common/url").toString());
}

void TstMainWindow::secondInitUiRereadsOnlyTheStage()
{
    UiFixture f;
    QVERIFY(f.start());
    // The texts are captured before initUI runs again, to show the second run keeps them.
    const QStringList texts = strings(f.root()->property("mainLang"));
    QSettings(QStringLiteral("modules/setting/apConfig.bin"), QSettings::IniFormat)
        .setValue(QStringLiteral("common/language"), QStringLiteral("ChineseSimplified"));
    QObject *dpi = f.item("dpiSetting");
    // setCurrentDPI takes a 1-based stage, so 6 shows as index 5; the setCurrentDpi rows trace the
    // same mapping (1 to 0, 8 to 7).
    f.view()->setCurrentDPI(6);
    QCOMPARE(dpi->property("currentDPI").toInt(), 5);
    f.mouse()->clearCommands();

    f.view()->initUI();
    // initUI locks the view again; polled because the lock may come after the call returns.
    QTRY_VERIFY(!f.view()->isEnabled());

    QCOMPARE(strings(f.root()->property("mainLang")), texts);
    QCOMPARE(f.root()->property("language").toString(), QStringLiteral("English"));
    QVERIFY(!f.view()->isEnabled());
    // The active stage, asked on the link worker, and nothing else.
    QTRY_VERIFY(dpi->property("currentDPI").toInt() != 5);
    // Exactly one command went out after clearCommands, the query for the active stage.
    QCOMPARE(f.commands().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(f.view()->isEnabled(), 3000);
}

void TstMainWindow::setCurrentDpi_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stage");
    // A value of 0 must leave the stage as it was. The test sets 5 first, which shows as index 4.
    QTest::newRow("zero leaves the stage") << 0 << 4;
    QTest::newRow("first stage") << 1 << 0;
    QTest::newRow("eighth stage") << 8 << 7;
}

void TstMainWindow::setCurrentDpi()
{
    QFETCH(int, value);
    QFETCH(int, stage);
    UiFixture f;
    QVERIFY(f.start());
    // Sets stage 5 before the row's value, so the zero row can show that the stage is kept.
    f.view()->setCurrentDPI(5);
    f.view()->setCurrentDPI(value);
    QCOMPARE(f.item("dpiSetting")->property("currentDPI").toInt(), stage);
}

void TstMainWindow::profileChoice_data()
{
    QTest::addColumn<int>("row");
    // sends says whether picking the row must send anything to the mouse. Picking the active
    // profile sends nothing.
    QTest::addColumn<bool>("sends");
    QTest::newRow("the active profile") << 0 << false;
    QTest::newRow("another profile") << 1 << true;
}

void TstMainWindow::profileChoice()
{
    QFETCH(int, row);
    QFETCH(bool, sends);
    UiFixture f;
    storeTwoProfiles(f);
    QVERIFY(f.start());
    QQuickItem *list = f.item("profileList");
    QCOMPARE(list->property("count").toInt(), 2);
    f.mouse()->clearCommands();

    f.click(UiFixture::find(list, QStringLiteral("field")));
    QVERIFY(UiFixture::settled(list));
    // Assumes popup rows 24 px high and clicks 12 px into the row, its middle: row 1 is clicked at
    // y 36.
    f.click(UiFixture::find(list, QStringLiteral("popup")), QPointF(20, 24 * row + 12));
    QVERIFY(UiFixture::settled(list));
    // Polled because profileNo changes only after the choice has been handled.
    QTRY_COMPARE(f.root()->property("profileNo").toInt(), row);
    QVERIFY(f.waitForMouse());

    QCOMPARE(f.stored("apConfig.bin", "mouse/profileNo").toInt(), row);
    // Compares whether any command went out with the row's expectation.
    QCOMPARE(!f.commands().isEmpty(), sends);
    QVERIFY(!f.item("busyIndicator")->isVisible());
}

void TstMainWindow::saveWhenClean()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *rate = f.item("reportRateList");
    f.click(UiFixture::find(rate, QStringLiteral("field")));
    QVERIFY(UiFixture::settled(rate));
    QVERIFY(rate->property("isDrop").toBool());
    f.mouse()->clearCommands();
    // Catches even a lock that ended again before the click returned.
    QSignalSpy busy(f.item("busyIndicator"), SIGNAL(isBusyChanged()));

    f.click(f.item("saveButton"));

    // With no panel unsaved, Save sends nothing and leaves the view enabled.
    QVERIFY(f.commands().isEmpty());
    QCOMPARE(busy.count(), 0);  // not even a lock that ended again
    QVERIFY(f.view()->isEnabled());
    QVERIFY(!rate->property("isDrop").toBool());  // Save closes the open drop-downs first
}

void TstMainWindow::saveTurnsRedWhileAPanelIsUnsaved()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *save = f.item("saveButton");
    // The fill away from the pointer; under it the button is orange.
    const QColor blue = save->property("normalColor").value<QColor>();
    QCOMPARE(blue, QColor(QStringLiteral("#09347f")));
    // For each panel alone, flagging it unsaved turns Save red (#ff3030). A click then clears the
    // flag and the root's hasUnsaved, and leaves the view enabled.
    for (const char *panel : {"keyMatrix", "dpiSetting", "lightControl"}) {
        f.item(QLatin1String(panel))->setProperty("isSave", true);
        QCOMPARE(save->property("normalColor").value<QColor>(), QColor(QStringLiteral("#ff3030")));
        f.click(save);
        QVERIFY(!f.item(QLatin1String(panel))->property("isSave").toBool());
        QVERIFY(!f.root()->property("hasUnsaved").toBool());
        QVERIFY(f.view()->isEnabled());
    }
}

// Each panel's save alone, then all three at once: one locked run, key panel, DPI, lighting.
void TstMainWindow::saveSendsThePanelsInOrder()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *save = f.item("saveButton");
    // alone[i] holds the commands a save of panel i sent by itself.
    QStringList alone[3];
    const char *panels[] = {"keyMatrix", "dpiSetting", "lightControl"};
    // Panels are saved alone from lighting back to the key panel, so the order in which they ran
    // alone cannot explain the order the combined save must keep.
    for (int i = 2; i >= 0; --i) {
        f.item(QLatin1String(panels[i]))->setProperty("isSave", true);
        f.mouse()->clearCommands();
        f.click(save);
        alone[i] = f.commands();
        QVERIFY2(!alone[i].isEmpty(), panels[i]);
    }
    for (const char *panel : panels)
        f.item(QLatin1String(panel))->setProperty("isSave", true);
    f.mouse()->clearCommands();
    // The pages lock once for the whole of it.
    QSignalSpy locks(save, SIGNAL(enabledChanged()));

    f.click(save);

    // The combined save must send exactly the three runs joined: key panel, DPI, then lighting.
    QCOMPARE(f.commands(), alone[0] + alone[1] + alone[2]);
    // Two changes of enabled, one off and one back on, mean the pages locked once for the whole
    // save.
    QCOMPARE(locks.count(), 2);
    QVERIFY(f.view()->isEnabled());
}

void TstMainWindow::failedSaveKeepsThePanelUnsaved_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("property");  // a value of the panel changed before Save, if any
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("key");       // the profile key that value goes to
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QStringList>("steps");  // each step the mouse did not take, logged
    // The buttons row changes no value, so only isSave is set; its key is still checked for being
    // unchanged.
    QTest::newRow("buttons") << "keyMatrix" << "" << 0 << "mouseKeyMatrix/0" << "The mouse did not take the button assignments. Nothing was saved."
                             << QStringList{"key matrix 1 not taken"};
    QTest::newRow("DPI") << "dpiSetting" << "currentDpiCount" << 2 << "mouse/currentDpiCount" << "The mouse did not take the DPI stages. Nothing was saved."
                         << QStringList{"DPI stages not taken"};
    QTest::newRow("lighting") << "lightControl" << "speedStep" << 0 << "mouse/lightValue" << "The mouse did not take the lighting. Nothing was saved."
                              << QStringList{"lighting effect not taken"};
}

// A Save the mouse did not take: one notice says so in a sentence (the step goes to the log), the
// panel stays unsaved (Save red) and
// the profile keeps what the mouse has. Once the mouse takes it, the same Save goes through.
void TstMainWindow::failedSaveKeepsThePanelUnsaved()
{
    QFETCH(QString, panel);
    QFETCH(QString, property);
    QFETCH(int, value);
    QFETCH(QString, key);
    QFETCH(QString, notice);
    QFETCH(QStringList, steps);
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *save = f.item("saveButton");
    QQuickItem *page = f.item(panel);
    // The profile value before Save; a refused save must leave it unchanged.
    const QVariant before = f.view()->getData(key, false);
    if (!property.isEmpty())
        page->setProperty(qPrintable(property), value);
    page->setProperty("isSave", true);
    QSignalSpy notices(f.view(), &myQQuickView::noticeRequested);

    f.mouse()->setFault(VirtualMouse::Fault::FailWrite);
    // Each step named in the row must be logged at info level; one that is not fails the test.
    for (const QString &step : steps)
        QTest::ignoreMessage(QtInfoMsg, qPrintable(step));
    f.click(save);
    // One notice for the whole save, with the row's sentence, while the panel stays unsaved and
    // Save red.
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), notice);
    QVERIFY(page->property("isSave").toBool());
    QCOMPARE(save->property("normalColor").value<QColor>(), QColor(QStringLiteral("#ff3030")));
    QCOMPARE(f.view()->getData(key, false), before);
    QVERIFY(f.view()->isEnabled());

    // With the fault cleared, the same Save goes through: no further notice, and the flag is
    // cleared.
    f.mouse()->setFault(VirtualMouse::Fault::None);
    f.click(save);
    QCOMPARE(notices.count(), 1);
    QVERIFY(!page->property("isSave").toBool());
    // Only rows that changed a value can show the stored profile changed.
    if (!property.isEmpty())
        QVERIFY(f.view()->getData(key, false) != before);
}

// A 560 profile switch that fails half-way says so and leaves the choice, stored and shown, on the
// profile the settings hold.
void TstMainWindow::failedProfileSwitchStaysOnTheAppliedProfile()
{
    // The fixture is built with the model string "560".
    UiFixture f(QStringLiteral("560"));
    storeTwoProfiles(f);
    QVERIFY(f.start());
    QQuickItem *list = f.item("profileList");
    QSignalSpy notices(f.view(), &myQQuickView::noticeRequested);
    f.mouse()->clearCommands();
    f.mouse()->setFault(VirtualMouse::Fault::FailWrite, 8);
    QTest::ignoreMessage(QtInfoMsg, "profile image 1 of 4 not taken");

    f.click(UiFixture::find(list, QStringLiteral("field")));
    QVERIFY(UiFixture::settled(list));
    // Clicks the second row of the popup, 12 px into a 24-px row.
    f.click(UiFixture::find(list, QStringLiteral("popup")), QPointF(20, 24 + 12));
    QVERIFY(UiFixture::settled(list));
    // Polled until the notice arrives. The fixture's mouse is then waited on before commands and
    // state are checked.
    QTRY_COMPARE(notices.count(), 1);
    QVERIFY(f.waitForMouse());
    QCOMPARE(notices.first().first().toString(),
             QStringLiteral("The mouse did not switch to profile 2. It stays on the profile shown."));
    // Commands did go out, so the switch had started, yet profileNo, the list's selection and the
    // stored profileNo all stay 0.
    QVERIFY(!f.commands().isEmpty());
    QCOMPARE(f.root()->property("profileNo").toInt(), 0);
    QCOMPARE(list->property("currentSelect").toInt(), 0);
    QCOMPARE(f.stored("apConfig.bin", "mouse/profileNo").toInt(), 0);
}

// A factory reset the mouse does not take: one notice for the whole of it, and the window unlocked.
void TstMainWindow::failedFactoryResetSaysSoOnce()
{
    UiFixture f;
    QVERIFY(f.start());
    QSignalSpy notices(f.view(), &myQQuickView::noticeRequested);
    f.mouse()->setFault(VirtualMouse::Fault::FailWrite);
    // The reset stops at the first step the mouse did not take; the person gets one notice.
    QTest::ignoreMessage(QtInfoMsg, "key matrix 1 not taken");
    // Reads p1.bin as raw bytes; taken before and after the reset, so the comparison is byte for
    // byte.
    const auto profileFile = [&f] {
        QFile file(f.dir.filePath(QStringLiteral("modules/setting/p1.bin")));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    const QByteArray profile = profileFile();
    // The reset is run through the fixture's call; by the next line exactly one notice must have
    // been sent.
    f.call("resetToFactory");
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QStringLiteral("The mouse did not take the factory settings. The stored profile is unchanged."));
    // The profile keeps what the mouse has.
    QCOMPARE(profileFile(), profile);
    QVERIFY(f.view()->isEnabled());
}

void TstMainWindow::helpMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opens");
    // The address entry must be handed to the URL handler; the version entry only closes the menu.
    QTest::newRow("web address") << "helpUrl" << "http://www.ospra.example/support" << true;
    QTest::newRow("version") << "helpVersion" << "Version " OSPRA_VERSION << false;
}

void TstMainWindow::helpMenu()
{
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(bool, opens);
    // Declared before the fixture, so it is destroyed after it and stays in place while the window
    // exists.
    UrlCatcher desktop;
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *menu = f.item("helpMenu");
    QVERIFY(!menu->isVisible());

    f.click(f.item("helpButton"));
    QVERIFY(menu->isVisible());
    QQuickItem *choice = UiFixture::find(menu, entry);
    QCOMPARE(choice->property("text").toString(), text);
    f.click(choice);

    QVERIFY(!menu->isVisible());
    // opened must hold exactly the entry's text as a URL, or nothing.
    QCOMPARE(desktop.opened, opens ? QList<QUrl>{QUrl(text)} : QList<QUrl>{});
}

void TstMainWindow::helpMenuShowsItsEntriesWhole_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("shipped address") << QString();
    // A long address is stored in apConfig.bin before start, in place of the one the fixture
    // starts with.
    QTest::newRow("long address") << "https://support.ospra.example/downloads/q880/configuration-utility/linux";
}

// Every entry reads in full, inside the window, and the title buttons stay free to click.
void TstMainWindow::helpMenuShowsItsEntriesWhole()
{
    QFETCH(QString, url);
    UiFixture f;
    if (!url.isEmpty())
        f.store(QStringLiteral("apConfig.bin"), QStringLiteral("common/url"), url);
    QVERIFY(f.start());
    f.click(f.item("helpButton"));
    QQuickItem *menu = f.item("helpMenu");
    QVERIFY(menu->isVisible());

    const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(item->boundingRect()); };
    // The menu must lie inside the 1024x640 scene and must not overlap the item menuUp.
    QVERIFY(QRectF(0, 0, 1024, 640).contains(sceneRect(menu)));
    QVERIFY(!sceneRect(menu).intersects(sceneRect(f.item("menuUp"))));
    for (const char *name : {"helpUrl", "helpVersion"}) {
        for (QQuickItem *child : UiFixture::find(menu, QLatin1String(name))->childItems()) {
            // Only children that have a truncated property are checked; none may report true.
            if (child->property("truncated").isValid())
                QVERIFY2(!child->property("truncated").toBool(), name);
        }
    }
}

// A picture the window or a dialog names but cannot load leaves a hole in the page.
void TstMainWindow::everyPictureLoads()
{
    UiFixture f;
    QVERIFY(f.start());
    // The dialogs are built when they first open.
    for (const OnDemandPage &page : kOnDemandPages)
        f.open(QLatin1String(page.trigger), QLatin1String(page.page))->setVisible(false);
    // The dialogs were opened and then hidden, so their pictures are in the tree and are collected
    // too.
    const QList<QQuickItem *> all = images(f.root());
    // The count guards against a walk that finds almost nothing and so passes trivially.
    QVERIFY(all.size() > 20);
    for (QQuickItem *image : all) {
        const QUrl source = image->property("source").toUrl();
        if (source.isEmpty())
            continue;
        // Image.Loading is 2, Image.Ready 1.
        QTRY_VERIFY2(image->property("status").toInt() != 2, qPrintable(source.toString()));
        QVERIFY2(image->property("status").toInt() == 1, qPrintable(source.toString()));
    }
    // The hover and pressed forms the items switch to later.
    const QMetaObject *look = f.root()->metaObject();
    // Root properties whose names start with "source" are checked as files on disk. A URL that is
    // not a local file gives an empty path and fails too.
    for (int i = 0; i < look->propertyCount(); ++i) {
        const QString name = QLatin1String(look->property(i).name());
        if (!name.startsWith(QLatin1String("source")))
            continue;
        const QUrl url = look->property(i).read(f.root()).toUrl();
        QVERIFY2(QFileInfo::exists(url.toLocalFile()), qPrintable(name + QLatin1String(": ") + url.toString()));
    }
}

void TstMainWindow::navigation_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("page");
    QTest::newRow("macro editor") << "macroEditorEntry" << "macroEditor";
    QTest::newRow("recoil editor") << "gunEditorEntry" << "gunControl";
    QTest::newRow("system settings") << "systemSettingBar" << "systemSetting";
    QTest::newRow("profiles") << "configButton" << "profile";
    QTest::newRow("reset box") << "resetButton" << "resetBox";
}

void TstMainWindow::navigation()
{
    QFETCH(QString, trigger);
    QFETCH(QString, page);
    UiFixture f;
    QVERIFY(f.start());
    // ifBuilt gives null for a dialog not yet built; either way it must not be showing before the
    // click.
    QQuickItem *before = f.ifBuilt(page);
    QVERIFY(!before || !before->isVisible());

    QQuickItem *dialog = f.open(trigger, page);

    QVERIFY(dialog->isVisible());
    QVERIFY(f.item("mask")->isVisible());
    // The dialog is centred in the 1024-px window and rounded: a width of 600 gives x 212.
    QCOMPARE(dialog->x(), std::round((1024 - dialog->width()) / 2));
    QQuickItem *close = UiFixture::find(dialog, QStringLiteral("dialogClose"));
    // The reset box has no dialogClose item, so it is closed with its Cancel button.
    f.click(close ? close : UiFixture::find(dialog, QStringLiteral("resetCancel")));
    QVERIFY(!dialog->isVisible());
    QVERIFY(!f.item("mask")->isVisible());
}

void TstMainWindow::dialogsAreBuiltOnFirstOpen_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("page");
    for (const OnDemandPage &page : kOnDemandPages)
        QTest::newRow(page.row) << QString::fromLatin1(page.trigger) << QString::fromLatin1(page.page);
}

// Until it first opens, a dialog costs nothing; built then, it has the window's language.
void TstMainWindow::dialogsAreBuiltOnFirstOpen()
{
    QFETCH(QString, trigger);
    QFETCH(QString, page);
    UiFixture f(QStringLiteral("553"), QStringLiteral("ChineseSimplified"));
    QVERIFY(f.start());
    // The dialog must not exist before its first open.
    QVERIFY(!f.ifBuilt(page));

    QQuickItem *dialog = f.open(trigger, page);

    QVERIFY(dialog->isVisible());
    const QStringList table = f.view()->getLangStrings(page, QStringLiteral("ChineseSimplified"));
    // A non-empty entry keeps the comparison from passing on two empty strings.
    QVERIFY(!table.value(1).isEmpty());
    // The dialog's texts are read from the property named after it with "Lang" appended, for
    // example systemSettingLang.
    QCOMPARE(dialog->property((page + QLatin1String("Lang")).toLatin1()).toStringList().value(1), table.value(1));
}

void TstMainWindow::resetBoxStaysInsideTheWindow_data()
{
    // The large offsets would carry the box well past the window's edges.
    QTest::addColumn<QPoint>("by");
    QTest::newRow("up and left") << QPoint(-900, -700);
    QTest::newRow("down and right") << QPoint(900, 700);
    QTest::newRow("right only") << QPoint(2000, 0);
    QTest::newRow("a little") << QPoint(30, -20);
}

void TstMainWindow::resetBoxStaysInsideTheWindow()
{
    QFETCH(QPoint, by);
    UiFixture f;
    QVERIFY(f.start());
    f.click(f.item("resetButton"));
    QQuickItem *box = f.item("resetBox");
    const QPointF before = box->position();
    // Grabs the box 200 px in and 10 px down from its top-left corner.
    const QPoint grip = f.scenePoint(box, QPointF(200, 10));

    f.drag(grip, grip + by);

    // However far it is dragged, the box stays wholly inside the 1024x640 window.
    QVERIFY(box->x() >= 0 && box->x() + box->width() <= 1024);
    QVERIFY(box->y() >= 0 && box->y() + box->height() <= 640);
    // The direction still follows the drag. For "right only" y must not grow, matching by.y() of
    // 0.
    QCOMPARE(box->x() > before.x(), by.x() > 0);
    QCOMPARE(box->y() > before.y(), by.y() > 0);
    QVERIFY(box->isVisible());
}

void TstMainWindow::onlyTheTitleBarMovesTheWindow_data()
{
    QTest::addColumn<bool>("dialogOpen");
    QTest::addColumn<QPoint>("press");  // none: the pointer only moves, no button held
    QTest::addColumn<bool>("moves");
    // Scene points: one on the title bar, one on the background, and one on the mask outside the
    // reset box.
    const QPoint titleBar(700, 30), background(300, 560), maskOutsideTheBox(100, 600);
    QTest::newRow("title bar") << false << titleBar << true;
    QTest::newRow("background") << false << background << false;
    QTest::newRow("title bar over a dialog's mask") << true << titleBar << true;
    QTest::newRow("mask outside the dialog") << true << maskOutsideTheBox << false;
    // A null point marks a row where the pointer only moves and no button is pressed.
    QTest::newRow("pointer moved over the mask, no button") << true << QPoint() << false;
    QTest::newRow("pointer moved over the title bar, no button") << false << QPoint() << false;
}

// Offscreen there is no window system to hand the move to, so the offsets move the window; on a
// desktop the same press starts the window system's own move (tests/desktop).
void TstMainWindow::onlyTheTitleBarMovesTheWindow()
{
    QFETCH(bool, dialogOpen);
    QFETCH(QPoint, press);
    QFETCH(bool, moves);
    UiFixture f;
    QVERIFY(f.start());
    if (dialogOpen)
        f.click(f.item("resetButton"));
    QCOMPARE(f.item("mask")->isVisible(), dialogOpen);
    const QPoint before = f.window->pos();
    const QPoint by(30, 20);

    if (press.isNull()) {
        // Ten small moves across the title bar area with no button held must not move the window.
        for (int i = 0; i < 10; ++i)
            QTest::mouseMove(f.scene(), QPoint(600 + 3 * i, 30 + 2 * i));
    } else {
        QTest::mousePress(f.scene(), Qt::LeftButton, {}, press);
        QTest::mouseMove(f.scene(), press + by);
        QTest::mouseRelease(f.scene(), Qt::LeftButton, {}, press + by);
    }
    // A move must be exactly the drag offset of 30, 20; the mask's state must not change either
    // way.
    QCOMPARE(f.window->pos(), moves ? before + by : before);
    QCOMPARE(f.item("mask")->isVisible(), dialogOpen);
}

void TstMainWindow::withoutAUsableMouseAPanelStandsInForThePages_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("hintPart");
    // how is the device state the controller must report; hintPart is a piece of the hint text.
    QTest::newRow("none at start") << "absent" << "English" << "No mouse connected" << "finds it by itself";
    QTest::newRow("not this user's") << "denied" << "English" << "The mouse may not be opened" << "70-ospra.rules";
    QTest::newRow("unplugged") << "removed" << "English" << "Mouse disconnected" << "again";
    QTest::newRow("unplugged, Chinese") << "removed" << "ChineseSimplified" << "鼠标已断开" << "重新插入";
    QTest::newRow("not this user's, Chinese") << "denied" << "ChineseSimplified" << "无权打开鼠标" << "70-ospra.rules";
}

void TstMainWindow::withoutAUsableMouseAPanelStandsInForThePages()
{
    QFETCH(QString, how);
    QFETCH(QString, language);
    QFETCH(QString, heading);
    QFETCH(QString, hintPart);
    UiFixture f(QStringLiteral("553"), language);
    // "absent" unplugs before the window is shown. The other rows start normally and then unplug;
    // "denied" also sets DenyOpen and plugs back in before checkDevice, so the mouse is present
    // but cannot be opened.
    if (how == QLatin1String("absent")) {
        f.mouse()->unplug();
        f.showAndConnect();
    } else {
        QVERIFY(f.start());
        if (how == QLatin1String("denied"))
            f.mouse()->setFault(VirtualMouse::Fault::DenyOpen);
        f.mouse()->unplug();
        if (how == QLatin1String("denied")) {
            f.mouse()->plug();
            f.window->checkDevice();
        }
    }
    // Polled until the controller reports the row's state.
    QTRY_COMPARE(f.window->controler()->deviceState(), how);
    QQuickItem *panel = f.item(QStringLiteral("deviceStatePanel"));
    QVERIFY(panel->isVisible());
    QCOMPARE(f.item(QStringLiteral("deviceStateHeading"))->property("text").toString(), heading);
    QVERIFY(f.item(QStringLiteral("deviceStateHint"))->property("text").toString().contains(hintPart));
    QVERIFY(f.window->isVisible());
    QVERIFY(f.view()->isEnabled());

    // The pages under it take no click: the Key 2 row opens nothing.
    f.click(f.item(QStringLiteral("keyMatrix")), QPointF(60, 60));
    // The assignment dialog was never built, so the click on the key panel reached nothing.
    QVERIFY(!f.ifBuilt(QStringLiteral("keyAssigment")));
    // The title bar still moves, minimises and closes the window.
    const QPoint before = f.window->pos();
    QTest::mousePress(f.scene(), Qt::LeftButton, {}, QPoint(700, 30));
    QTest::mouseMove(f.scene(), QPoint(730, 50));
    QTest::mouseRelease(f.scene(), Qt::LeftButton, {}, QPoint(730, 50));
    // A title-bar drag of 30, 20 still moves the window by exactly that much.
    QCOMPARE(f.window->pos(), before + QPoint(30, 20));
    QQuickItem *close = f.item(QStringLiteral("closeButton"));
    QVERIFY(close->isVisible());
    QVERIFY(f.item(QStringLiteral("minimizeButton"))->isVisible());
    // The profile list is hidden while the panel stands in for the pages.
    QVERIFY(!f.item(QStringLiteral("profileList"))->isVisible());
    f.click(close);
    // Polled because the window closes only after the close click is handled.
    QTRY_VERIFY(!f.window->isVisible());
}

// The backdrop is assembled from small repeating pictures and drawn shapes; grabbed alone, it must show the
// frame's structure where the window's drawing puts it: cut corners left transparent for the translucent
// window, outline and accents, a continuous grid, the stage light, and the title bar. One grab serves every
// landmark, and a failure names all that are off.
void TstMainWindow::backdropDrawsTheFrame()
{
    // A pixel to check, under a name used in the failure text.
    struct Landmark
    {
        QString name;
        QPoint at;
        QColor colour; // invalid: nothing drawn there
    };
    const QColor orange(0xcf, 0x3e, 0x00), outline(0x3c, 0x3c, 0x3c);
    QList<Landmark> landmarks;
    // Points 2 px in from each corner must be fully transparent.
    for (QPoint cut : {QPoint(2, 2), QPoint(1021, 2), QPoint(2, 637), QPoint(1021, 637)})
        landmarks.append({QStringLiteral("cut corner"), cut, QColor()});
    landmarks.append({QStringLiteral("left outline"), {0, 300}, outline});
    landmarks.append({QStringLiteral("right outline"), {1023, 300}, outline});
    landmarks.append({QStringLiteral("bottom outline"), {600, 639}, outline});
    landmarks.append({QStringLiteral("left accent, side"), {0, 612}, orange});
    landmarks.append({QStringLiteral("left accent, bottom"), {60, 639}, orange});
    landmarks.append({QStringLiteral("right accent, side"), {1023, 612}, orange});
    landmarks.append({QStringLiteral("right accent, bottom"), {960, 639}, orange});
    // The grid lies on multiples of 24 across the window, the repeated middle cells included.
    for (int y : {100, 320, 610}) {
        // x 48, 168 and 984 are multiples of 24. The line pixel is the base with white laid over
        // at 3.5%, while 2 px to the right must show the plain base.
        for (int x : {48, 168, 984}) {
            landmarks.append({QStringLiteral("grid line"), {x, y}, mix(baseAt(y), kGridLine, 0.035)});
            landmarks.append({QStringLiteral("between grid lines"), {x + 2, y}, baseAt(y)});
        }
    }
    for (QPoint p : {QPoint(330, 250), QPoint(700, 430), QPoint(512, 160), QPoint(610, 60)})
        landmarks.append({QStringLiteral("stage light"), p, mix(baseAt(p.y()), kGlow, glowAt(p))});
    landmarks.append({QStringLiteral("bottom rule"), {500, 596}, QColor(0x2a, 0x2a, 0x2e)});
    // Past the end of the bottom rule, only the base gradient shows.
    landmarks.append({QStringLiteral("right of the bottom rule"), {1004, 596}, baseAt(596)});
    landmarks.append({QStringLiteral("title band"), {700, 20}, bandAt(20)});
    landmarks.append({QStringLiteral("title tab"), {200, 60}, bandAt(60)});
    landmarks.append({QStringLiteral("title band's rule"), {700, 47}, kGlow});
    landmarks.append({QStringLiteral("title tab's accent"), {200, 70}, orange});
    landmarks.append({QStringLiteral("title accent's end"), {400, 50}, orange});

    UiFixture f;
    QVERIFY(f.start());
    // Hides every child of the root whose class name does not start with "Environment", so only
    // the backdrop is grabbed.
    for (QQuickItem *child : f.root()->childItems()) {
        if (!QByteArray(child->metaObject()->className()).startsWith("Environment"))
            child->setVisible(false);
    }
    // Leaves time for a frame without the hidden items to be drawn before the grab.
    QTest::qWait(100);
    // Converted so each pixel's alpha can be read with qAlpha.
    const QImage frame = f.view()->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(frame.size(), QSize(1024, 640));

    QStringList off;
    for (const Landmark &mark : landmarks) {
        const QRgb shown = frame.pixel(mark.at);
        const QRgb wanted = mark.colour.rgb();
        // A landmark with no colour must be fully transparent. Any other must be opaque, with each
        // channel within 3 of the wanted one.
        const bool ok = !mark.colour.isValid()
            ? qAlpha(shown) == 0
            : qAlpha(shown) == 255 && qAbs(qRed(shown) - qRed(wanted)) <= 3
                && qAbs(qGreen(shown) - qGreen(wanted)) <= 3 && qAbs(qBlue(shown) - qBlue(wanted)) <= 3;
        // Every mismatch is collected, so one run reports all of them rather than stopping at the
        // first.
        if (!ok)
            off << QStringLiteral("%1 at %2,%3: shown %4, wanted %5")
                       .arg(mark.name)
                       .arg(mark.at.x())
                       .arg(mark.at.y())
                       .arg(QColor::fromRgba(shown).name(QColor::HexArgb),
                            mark.colour.isValid() ? mark.colour.name() : QStringLiteral("nothing"));
    }
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1String("; "))));
}

void TstMainWindow::englishFileMatchesTheBuiltInTexts()
{
    UiFixture f;
    // Builds a fresh root document from the view's engine, so mainLang holds its built-in texts
    // with no language file applied; the English file's main table must equal them.
    QQmlComponent component(f.view()->engine(), myQQuickView::rootDocument());
    std::unique_ptr<QObject> fresh(component.create());
    QVERIFY2(fresh, qPrintable(component.errorString()));
    const QStringList builtIn = strings(fresh->property("mainLang"));
    QCOMPARE(f.view()->getLangStrings(QStringLiteral("main"), QStringLiteral("English")), builtIn);
}

void TstMainWindow::shortLanguageTableKeepsBuiltInTexts()
{
    // The window reads the language before the test writes its file; the key names never come.
    expectWarning(QStringLiteral("^no language file \".*/modules/i18n/Short.ini\"$"));
    // Matched as a prefix only; the rest of the message is not compared.
    expectWarning(QStringLiteral("^key-name table of 0 names, expected 133 - "));
    UiFixture f(QStringLiteral("553"), QStringLiteral("Short"));
    QFile file(f.dir.filePath(QStringLiteral("modules/i18n/Short.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The table gives entries 0 and 2; entry 1 is empty.
    file.write("[main]\ntotal=3\n0=Editeur\n1=\n2=Recul\n");
    file.close();
    QVERIFY(f.start());
    const QStringList texts = strings(f.root()->property("mainLang"));
    // Three entries do not shorten the list. The empty entry 1 and every entry past 2 keep their
    // built-in texts, such as "Macro Editor" and "Save".
    QCOMPARE(texts.size(), 15);
    QCOMPARE(texts.mid(0, 4), (QStringList{"Editeur", "Macro Editor", "Recul", "Report Rate"}));
    QCOMPARE(texts[10], QStringLiteral("Save"));
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
