// SPDX-License-Identifier: GPL-3.0-or-later
#include "../cli/ospractlrun.h"
#include "describedmouse.h"
#include "uifixture.h"

#include "pointersettings.h"
#include "systemarea.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Calls a QML function by name with up to two QVariant arguments and returns its QVariant result.
// With more than two arguments, only the first two are passed. A failed call returns an invalid
// QVariant and logs a warning. That warning fails the test, because init() turns every warning
// that is not ignored into a failure.
QVariant invoke(QQuickItem *item, const char *function, const QVariantList &args = {})
{
    QVariant result;
    bool ok = false;
    switch (args.size()) {
    case 0:
        ok = QMetaObject::invokeMethod(item, function, Q_RETURN_ARG(QVariant, result));
        break;
    case 1:
        ok = QMetaObject::invokeMethod(item, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, args[0]));
        break;
    default:
        ok = QMetaObject::invokeMethod(item, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, args[0]),
                                       Q_ARG(QVariant, args[1]));
    }
    if (!ok)
        qWarning("tst_settingspages: %s failed", function);
    return result;
}

// Searches all descendants by objectName and returns nullptr when no item matches.
QQuickItem *child(QQuickItem *in, const char *name)
{
    return in->findChild<QQuickItem *>(QLatin1String(name));
}

// A missing item counts as hidden, so a null child passes the "not shown" checks.
bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}

// QColor::name() gives the lower-case "#rrggbb" form that the comparisons use.
QString blockColour(QQuickItem *light, int block)
{
    return UiFixture::find(light, QStringLiteral("colourBlock%1").arg(block))->property("color").value<QColor>().name();
}

// ospractl stores colour `block` while the window runs; the other colours stay the shipped ones.
void storeColourWithOspractl(UiFixture &f, int block, std::initializer_list<int> rgb)
{
    // colorValue holds 24 numbers, three channels for each of eight blocks, so block b starts at
    // index 3*b. For example, block 2 with {128, 0, 0} writes indices 6 to 8. The whole list read
    // from p1.bin is sent back, with only those three entries changed.
    QStringList values = f.stored(QStringLiteral("p1.bin"), QStringLiteral("mouse/colorValue")).toStringList();
    QCOMPARE(values.size(), 24);
    int i = 3 * block;
    for (int channel : rgb)
        values[i++] = QString::number(channel);
    const OspractlRun set = runOspractl(QStringList{"set", "mouse/colorValue"} + values, f.dir.path());
    QVERIFY2(set.status == 0, qPrintable(set.err));
}

// Records what the system settings page asked the desktop for.
struct PointerLog
{
    // One entry per call, in call order.
    QList<int> speeds;
    QList<uint> clicks, lines;
};

// Records each value instead of applying it, and reports success every time.
class RecordingPointer : public PointerSettings
{
public:
    explicit RecordingPointer(PointerLog &log) : m_log(log) {}

protected:
    bool setCursorSpeed(int speed) override { m_log.speeds << speed; return true; }
    bool setDoubleClickTime(uint ms) override { m_log.clicks << ms; return true; }
    bool setWheelScrollLines(uint lines) override { m_log.lines << lines; return true; }

private:
    // Held by reference, so the PointerLog must outlive this object.
    PointerLog &m_log;
};

} // namespace

class TstSettingsPages : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void lightStoredModeShowsItsRows_data();
    void lightStoredModeShowsItsRows();
    void lightOffHidesRowsAndStoresBrightnessZero();
    void lightGreyFieldsKeepGreyAtLeftEnd();
    void lightEighthColourDarkOutsideLoop_data();
    void lightEighthColourDarkOutsideLoop();
    void lightMarkerAtRightEndGivesWhite();
    void lightMarkerNumberIsWhole();
    void lightFollowsOspractlAndSaveKeepsIt();

    void profileStartUp();
    void profileNewTakesFreeNumber_data();
    void profileNewTakesFreeNumber();
    void profileDeleteAndRename();

    void systemStoredScroll_data();
    void systemStoredScroll();
    void systemStartWithDesktop_data();
    void systemStartWithDesktop();
    void systemEmptyLinesStoreOne();
    void systemShowsWhatOspractlStores();
    void systemProfileSwitchAppliesItsValues();

    void systemLanguageGoneIsRefused();
    void qtButtonsSpeakTheWindowsLanguage_data();
    void qtButtonsSpeakTheWindowsLanguage();
};

// Stored mode numbers, with whether the speed and brightness sliders should show for each.
void TstSettingsPages::lightStoredModeShowsItsRows_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("speed");
    QTest::addColumn<bool>("brightness");
    QTest::newRow("vertical flipping") << 8 << true << true;
    QTest::newRow("yo-yo") << 9 << true << true;
    QTest::newRow("spotlight") << 10 << true << true;
    QTest::newRow("breath") << 1 << true << false;
    QTest::newRow("off") << 3 << false << false;
}

// The mode is written straight into the store, and the panel's init re-reads it without going
// through the panel's own list.
void TstSettingsPages::lightStoredModeShowsItsRows()
{
    QFETCH(int, mode);
    UiFixture f(QStringLiteral("560"));
    QVERIFY(f.start());
    f.view()->data().store.setDataList(QStringLiteral("mouse/lightValue"), {mode, 2, 3});
    QQuickItem *light = f.item("lightControl");
    invoke(light, "init");
    QCOMPARE(light->property("mode").toInt(), mode);
    QTEST(shown(child(light, "speedSlider")), "speed");
    QTEST(shown(child(light, "brightnessSlider")), "brightness");
}

// Mode 3 is chosen through the list's valueChange. The commands are cleared just before Save, so
// the last check counts only what Save sends. Index 0 of lightValue holds the mode and index 2 the
// brightness.
void TstSettingsPages::lightOffHidesRowsAndStoresBrightnessZero()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *light = f.item("lightControl");
    QMetaObject::invokeMethod(child(light, "lightModel"), "valueChange", Q_ARG(int, 3));
    QVERIFY(!shown(child(light, "speedSlider")));
    QVERIFY(!shown(child(light, "brightnessSlider")));
    QVERIFY(light->property("isSave").toBool());
    f.mouse()->clearCommands();
    f.click(f.item(QStringLiteral("saveButton")));
    const QVariantList stored = SettingsStore::listOf(f.view()->getData(QStringLiteral("mouse/lightValue"), false));
    QCOMPARE(stored.value(0).toInt(), 3);
    QCOMPARE(stored.value(2).toInt(), 0);
    QVERIFY(!f.commands().isEmpty());
}

// All three fields at 128 (0x80) give grey #808080. The marker must then sit at the bar's left
// end, 8 pixels left of the bar's x.
void TstSettingsPages::lightGreyFieldsKeepGreyAtLeftEnd()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *light = f.item("lightControl");
    for (const char *name : {"rField", "gField", "bField"})
        child(light, name)->setProperty("textValue", QStringLiteral("128"));
    invoke(light, "fieldsEdited");
    QCOMPARE(light->property("colours").toStringList().value(0), QStringLiteral("#808080"));
    QCOMPARE(child(light, "colourMarker")->x(), child(light, "colorBar")->x() - 8);
}

// Mode 0 expects the eighth block's first channel to be stored as 0; mode 4 expects 255.
void TstSettingsPages::lightEighthColourDarkOutsideLoop_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("eighth");
    QTest::newRow("static") << 0 << 0;
    QTest::newRow("breath loop") << 4 << 255;
}

// The described mouse has lighting55328 set for the whole test. Index 21 is 3*7, the first channel
// of the eighth block. Index 0, the first block's first channel, must stay 255.
void TstSettingsPages::lightEighthColourDarkOutsideLoop()
{
    QFETCH(int, mode);
    DescribedMouse::Values lighting55328;
    lighting55328.lighting55328 = true;
    const DescribedMouse described(lighting55328);
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *light = f.item("lightControl");
    QMetaObject::invokeMethod(child(light, "lightModel"), "valueChange", Q_ARG(int, mode));
    f.click(f.item(QStringLiteral("saveButton")));
    const QVariantList colours = SettingsStore::listOf(f.view()->getData(QStringLiteral("mouse/colorValue"), false));
    QCOMPARE(colours.size(), 24);
    QTEST(colours[21].toInt(), "eighth");
    QCOMPARE(colours[0].toInt(), 255);
}

// What ospractl stores shows at once; under an unsaved mode choice the panel keeps the choice and
// says the stored values changed, and Save stores the mode with ospractl's colours.
void TstSettingsPages::lightFollowsOspractlAndSaveKeepsIt()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *light = f.item("lightControl");
    QQuickItem *note = UiFixture::find(light, QStringLiteral("storedChangedNote"));
    // Block 1 starts green.
    QCOMPARE(blockColour(light, 1), QStringLiteral("#00ff00"));

    // With nothing unsaved, ospractl's 0, 0, 128 shows as #000080 without a Save, and no note
    // appears.
    storeColourWithOspractl(f, 1, {0, 0, 128});
    QTRY_COMPARE(blockColour(light, 1), QStringLiteral("#000080"));
    QVERIFY(!note->isVisible());

    // Choosing mode 1 marks the panel unsaved. ospractl then stores block 2 as 128, 0, 0, which
    // only raises the note; block 2 still shows #0000ff.
    QMetaObject::invokeMethod(child(light, "lightModel"), "valueChange", Q_ARG(int, 1));
    QVERIFY(light->property("isSave").toBool());
    storeColourWithOspractl(f, 2, {128, 0, 0});
    QTRY_VERIFY(note->isVisible());
    QCOMPARE(light->property("mode").toInt(), 1);
    QCOMPARE(blockColour(light, 2), QStringLiteral("#0000ff"));

    // Save stores mode 1 along with ospractl's colours. colorValue indices 3 to 8 are block 1 (0,
    // 0, 128) and block 2 (128, 0, 0).
    f.click(f.item(QStringLiteral("saveButton")));
    QVERIFY(!light->property("isSave").toBool());
    QCOMPARE(f.stored(QStringLiteral("p1.bin"), QStringLiteral("mouse/lightValue")).toStringList().value(0),
             QStringLiteral("1"));
    QCOMPARE(f.stored(QStringLiteral("p1.bin"), QStringLiteral("mouse/colorValue")).toStringList().mid(3, 6),
             (QStringList{"0", "0", "128", "128", "0", "0"}));
    // Once saved, block 2 shows ospractl's #800000 and the note is gone.
    QTRY_COMPARE(blockColour(light, 2), QStringLiteral("#800000"));
    QVERIFY(!note->isVisible());
    QCOMPARE(light->property("mode").toInt(), 1);
}

// The marker's pointer takes the block's colour; none of it may lie over the block's number.
void TstSettingsPages::lightMarkerNumberIsWhole()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *light = f.item("lightControl");
    // The first block's colour, the one the marker points at.
    const QColor block(light->property("colours").toStringList().value(0));
    QVERIFY(block.isValid());
    QQuickItem *number = child(light, "markerNumber");
    // The number's scene rectangle, shrunk by one pixel on every side so that blended edge pixels
    // are not checked.
    const QRect glyphs = number->mapRectToScene(QRectF(0, 0, number->width(), number->height()))
                             .toAlignedRect()
                             .adjusted(1, 1, -1, -1);
    // Lets a frame render before it is grabbed.
    QTest::qWait(100);
    const QImage frame = f.view()->grabFramebuffer();
    // Any pixel inside the shrunk rectangle that equals the block colour fails the test and names
    // its x and y.
    for (int y = glyphs.top(); y <= glyphs.bottom(); ++y) {
        for (int x = glyphs.left(); x <= glyphs.right(); ++x)
            QVERIFY2(frame.pixelColor(x, y) != block, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
}

void TstSettingsPages::lightMarkerAtRightEndGivesWhite()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *light = f.item("lightControl");
    QQuickItem *marker = child(light, "colourMarker");
    QQuickItem *bar = child(light, "colorBar");
    // Drags from the marker's centre 40 pixels past the bar's width, in 8 steps. The marker must
    // stop 175 pixels right of the bar's x, with the colour white and the panel unsaved.
    const QPoint from = f.centre(marker);
    f.drag(from, from + QPoint(int(bar->width()) + 40, 0), 8);
    QCOMPARE(marker->x(), bar->x() + 175);
    QCOMPARE(light->property("colours").toStringList().value(0), QStringLiteral("#ffffff"));
    QVERIFY(light->property("isSave").toBool());
}

namespace {
// Writes profile names straight into name.bin under the fixture's data root, before the window
// starts.
void storeProfiles(UiFixture &f, const QStringList &names)
{
    QSettings file(f.dir.filePath(QStringLiteral("modules/setting/name.bin")), QSettings::IniFormat);
    file.setValue(QStringLiteral("profile/profileName"), names);
}
// Reads the names back as strings through the view's getNameList(2).
QStringList storedNames(UiFixture &f)
{
    QStringList out;
    for (const QVariant &v : f.view()->getNameList(2))
        out << v.toString();
    return out;
}
} // namespace

void TstSettingsPages::profileStartUp()
{
    // A language without a file: every text table it is asked for falls back to the built-in one.
    expectWarning(QStringLiteral("^no language file \".*/modules/i18n/Chinese.ini\"$"), 10);
    // Both warnings are declared before the fixture is made, because init() fails the test on any
    // undeclared warning.
    expectWarning(QStringLiteral("^key-name table of 0 names, expected 133 - "));
    UiFixture f(QStringLiteral("553"), QStringLiteral("Chinese"));
    // Two names are stored but only one row may show. The first name's "Mine" becomes entry 5 of
    // profileLang and keeps its trailing 0, while the second name is kept as it is.
    storeProfiles(f, {"Mine0", "loaderfenwyk"});
    QVERIFY(f.start());
    QQuickItem *page = f.item("profile");
    QCOMPARE(child(page, "profileRows")->property("count").toInt(), 1);
    const QString standard = page->property("profileLang").toStringList().value(5);
    QVERIFY(standard != QStringLiteral("Mine"));
    // A single name is stored with the marker after it.
    QCOMPARE(storedNames(f), (QStringList{standard + "0", "loaderfenwyk"}));
}

// Names end in their profile number. With 0, 1 and 3 taken, the new profile gets number 2 as
// "profile_02"; with 0 to 5 taken, none is added. Both rows expect the first name to read
// Standard0 after start-up.
void TstSettingsPages::profileNewTakesFreeNumber_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("gap at 2") << QStringList{"A0", "B1", "C3"}
                              << QStringList{"Standard0", "B1", "C3", "profile_02"};
    QTest::newRow("full") << QStringList{"A0", "B1", "C2", "D3", "E4", "F5"}
                          << QStringList{"Standard0", "B1", "C2", "D3", "E4", "F5"};
}

void TstSettingsPages::profileNewTakesFreeNumber()
{
    QFETCH(QStringList, names);
    UiFixture f;
    storeProfiles(f, names);
    QVERIFY(f.start());
    QMetaObject::invokeMethod(f.item("profile"), "newProfile");
    QTEST(storedNames(f), "after");
}

void TstSettingsPages::profileDeleteAndRename()
{
    UiFixture f;
    storeProfiles(f, {"A0", "B1", "C2"});
    QVERIFY(f.start());
    QQuickItem *page = f.item("profile");
    // Row 0 is the active profile and the first row.
    page->setProperty("currentRow", 0);
    // Deleting row 0 leaves all three names.
    invoke(page, "profileMenuCmd", {0});
    QCOMPARE(storedNames(f).size(), 3);
    // Renaming row 1 to "C", a name C2 already has, returns false. Nothing changes except A0
    // having become Standard0.
    QCOMPARE(invoke(page, "modifyProfileData", {QStringLiteral("C"), 1}).toBool(), false);
    QCOMPARE(storedNames(f), (QStringList{"Standard0", "B1", "C2"}));
    // Deleting row 1 removes B1 and keeps the other two in order.
    page->setProperty("currentRow", 1);
    invoke(page, "profileMenuCmd", {0});
    QCOMPARE(storedNames(f), (QStringList{"Standard0", "C2"}));
}

// A scrollRate of 1000 selects the one-screen choice; 100 selects rows, with 100 in the lines
// field. The lines column is left empty where there is nothing to compare.
void TstSettingsPages::systemStoredScroll_data()
{
    QTest::addColumn<int>("scroll");
    QTest::addColumn<bool>("oneScreen");
    QTest::addColumn<QString>("lines");
    QTest::newRow("one screen") << 1000 << true << QString();
    QTest::newRow("hundred rows") << 100 << false << "100";
}

// scrollRate is set through the view after start, and init re-reads it. The rows radio must always
// be the opposite of the page's oneScreen property.
void TstSettingsPages::systemStoredScroll()
{
    QFETCH(int, scroll);
    UiFixture f;
    QVERIFY(f.start());
    f.view()->setData(QStringLiteral("mouse/scrollRate"), scroll);
    QQuickItem *page = f.open("systemSettingBar", "systemSetting");
    invoke(page, "init");
    QTEST(child(page, "screenRadio")->property("isSelect").toBool(), "oneScreen");
    QCOMPARE(child(page, "rowsRadio")->property("isSelect").toBool(), !page->property("oneScreen").toBool());
    QFETCH(QString, lines);
    if (!lines.isEmpty())
        QCOMPARE(child(page, "linesField")->property("textValue").toString(), lines);
}

void TstSettingsPages::systemShowsWhatOspractlStores()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *page = f.open("systemSettingBar", "systemSetting");
    QCOMPARE(child(page, "linesField")->property("textValue").toString(), QStringLiteral("3"));

    // ospractl writes to the same data root the window uses. QTRY_COMPARE then waits for the open
    // page to show 7 without reopening, with the rows choice selected.
    const OspractlRun set = runOspractl({"set", "mouse/scrollRate", "7"}, f.dir.path());
    QVERIFY2(set.status == 0, qPrintable(set.err));

    QTRY_COMPARE(child(page, "linesField")->property("textValue").toString(), QStringLiteral("7"));
    QVERIFY(child(page, "rowsRadio")->property("isSelect").toBool());
}

void TstSettingsPages::systemStartWithDesktop_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("entry written and removed") << true;
    QTest::newRow("entry cannot be written") << false;
}

void TstSettingsPages::systemStartWithDesktop()
{
    QFETCH(bool, writable);
    // The autostart entry lives under XDG_CONFIG_HOME, so it is pointed at a temporary folder.
    QTemporaryDir config;
    QString configHome = config.path();
    if (!writable) {
        // A file where the configuration folder should be: no autostart folder can be made.
        configHome = config.filePath(QStringLiteral("file"));
        // The file is closed at the end of this block but stays on disk, so nothing can be made
        // beneath it.
        QFile blocker(configHome);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());
    // Puts the old value back even when a QVERIFY returns early.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", previous); });
    const QString entry = configHome + QStringLiteral("/autostart/io.github.ospra.Ospra.desktop");

    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *page = f.open("systemSettingBar", "systemSetting");
    QQuickItem *box = child(page, "autoStartBox");
    QVERIFY(box);
    QCOMPARE(box->property("isSelect").toBool(), false);

    // Only the unwritable case expects this warning; otherwise init() would fail the test on it.
    if (!writable)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\"cannot write the autostart entry ")));
    // One toggle must write the entry, tick the box and store autoStart 1. When the entry cannot
    // be written, the box stays unticked and autoStart stays 0.
    QMetaObject::invokeMethod(box, "toggle");
    QCOMPARE(box->property("isSelect").toBool(), writable);
    QCOMPARE(QFile::exists(entry), writable);
    QCOMPARE(f.view()->getGlobalData(QStringLiteral("common/autoStart")).toInt(), writable ? 1 : 0);
    if (!writable)
        return;
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The written entry must end a line with --hidden.
    QVERIFY(file.readAll().contains(" --hidden\n"));

    // A second toggle removes the file and stores 0.
    QMetaObject::invokeMethod(box, "toggle");
    QCOMPARE(box->property("isSelect").toBool(), false);
    QVERIFY(!QFile::exists(entry));
    QCOMPARE(f.view()->getGlobalData(QStringLiteral("common/autoStart")).toInt(), 0);
}

void TstSettingsPages::systemEmptyLinesStoreOne()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *page = f.open("systemSettingBar", "systemSetting");
    QQuickItem *lines = child(page, "linesField");
    lines->setProperty("textValue", QString());
    // An emptied lines field, confirmed with endInputSignal, is stored and shown as 1 once the
    // mouse has answered.
    QMetaObject::invokeMethod(lines, "endInputSignal");
    QVERIFY(f.waitForMouse());
    QCOMPARE(lines->property("textValue").toString(), QStringLiteral("1"));
    QCOMPARE(f.view()->getData(QStringLiteral("mouse/scrollRate"), false).toInt(), 1);
}

void TstSettingsPages::systemProfileSwitchAppliesItsValues()
{
    UiFixture f;
    // The second profile: fastest pointer, slowest double click, a screen per notch.
    QSettings second(f.dir.filePath(QStringLiteral("modules/setting/p2.bin")), QSettings::IniFormat);
    // p2.bin is written and synced before start, so the second profile's values are on disk when
    // the window reads them.
    second.setValue(QStringLiteral("mouse/mouseRate"), 337);
    second.setValue(QStringLiteral("mouse/doubleRate"), 3);
    second.setValue(QStringLiteral("mouse/scrollRate"), 1000);
    second.sync();
    PointerLog log;
    // The recording pointer is installed before start. The log is then cleared, so only the
    // profile switch's calls remain.
    f.view()->setPointerSettings(std::make_unique<RecordingPointer>(log));
    QVERIFY(f.start());
    log = {};
    f.call("changeProfile", {1});
    // Switching to profile index 1 must make one call of each kind. Stored 337 gives speed 20, 3
    // gives 900 ms and 1000 gives 1000 lines, and the page then shows one screen.
    QCOMPARE(log.speeds, (QList<int>{20}));
    QCOMPARE(log.clicks, (QList<uint>{900}));
    QCOMPARE(log.lines, (QList<uint>{1000}));
    QCOMPARE(f.open(QStringLiteral("systemSettingBar"), QStringLiteral("systemSetting"))->property("oneScreen").toBool(), true);
}

// A language whose file went away after the list was shown is neither stored nor spoken.
void TstSettingsPages::systemLanguageGoneIsRefused()
{
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *page = f.open("systemSettingBar", "systemSetting");
    // SystemArea is found as a C++ child of the page.
    auto *area = page->findChild<SystemArea *>();
    QVERIFY(area);
    // German's row is read while its file still exists; removing the file afterwards leaves the
    // shown list out of date.
    const int german = int(area->property("languageNames").toStringList().indexOf(QStringLiteral("Deutsch")));
    QVERIFY(german >= 0);
    QVERIFY(QFile::remove(f.dir.filePath(QStringLiteral("modules/i18n/German.ini"))));
    QSignalSpy notices(f.view(), &myQQuickView::noticeRequested);

    // The refusal must send exactly one notice and keep English as the stored language.
    QVERIFY(!area->chooseLanguage(german));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), QStringLiteral("Not saved: no language file for German"));
    QCOMPARE(f.view()->getGlobalData(QStringLiteral("common/language")).toString(), QStringLiteral("English"));
    // The choice returns to English's row in both the area and the visible list.
    QCOMPARE(area->property("languageRow").toInt(),
             int(area->property("languageNames").toStringList().indexOf(QStringLiteral("English"))));
    QCOMPARE(child(page, "languageList")->property("textValue").toString(), QStringLiteral("English"));
}

// The file dialogs and message boxes are Qt's own: their buttons come from Qt's translations.
void TstSettingsPages::qtButtonsSpeakTheWindowsLanguage_data()
{
    // Each language with the text its Cancel button should carry.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("English") << "English" << "Cancel";
    QTest::newRow("Simplified Chinese") << "ChineseSimplified" << QStringLiteral("取消");
    QTest::newRow("Traditional Chinese") << "ChineseTraditional" << QStringLiteral("取消");
    QTest::newRow("German") << "German" << "Abbrechen";
    QTest::newRow("Japanese") << "Japanese" << QStringLiteral("キャンセル");
}

void TstSettingsPages::qtButtonsSpeakTheWindowsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, cancel);
    {
        // The inner scope destroys the fixture and its window before the second button box is
        // made, and that box must read the English Cancel.
        UiFixture f(QStringLiteral("553"), language);
        QVERIFY(f.start());
        // A Qt widget outside the QML page, so its text shows the language Qt's own translations
        // are using at that moment.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
    }
    // A window that is gone leaves no language behind.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

QTEST_MAIN(TstSettingsPages)
#include "tst_settingspages.moc"
