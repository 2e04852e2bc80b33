// SPDX-License-Identifier: GPL-3.0-or-later
// The DPI panel and the report-rate box on the real backend and the virtual mouse: what the user does
// on them and what reaches the mouse, also while ospractl changes the same data directory.
#include "../cli/ospractlrun.h"
#include "uifixture.h"

namespace {

// The command codes the virtual mouse records; f.sent picks out the commands with one of them, and
// the same byte opens each entry of f.commands(), as in "01 08" for a report rate.
constexpr uchar kSetReportRate553 = 0x01;
constexpr uchar kSetDpi553 = 0x11;
constexpr uchar kSetProfile560 = 0x0C;

// Profile numbers here start at 1, while changeProfile takes an index from 0: index 1 reads
// p2.bin.
QString profileFile(int number)
{
    return QStringLiteral("p%1.bin").arg(number);
}

// The data directory keeps mouse/dpiValueArray as a list of strings, so expected values are
// compared as text.
QStringList numbers(std::initializer_list<int> values)
{
    QStringList texts;
    for (int v : values)
        texts << QString::number(v);
    return texts;
}

QQuickItem *panelOf(UiFixture &f)
{
    return f.item(QStringLiteral("dpiSetting"));
}

// Stages run 0 to 7, matching the objectName suffix of each slider in the panel.
QQuickItem *slider(UiFixture &f, int stage)
{
    return UiFixture::find(panelOf(f), QStringLiteral("dpiSlider%1").arg(stage));
}

QString label(UiFixture &f, int stage)
{
    return UiFixture::find(panelOf(f), QStringLiteral("dpiLabel%1").arg(stage))->property("text").toString();
}

// Reads all eight labels, hidden stages included, so a test can see values the stage count does
// not show.
QStringList labels(UiFixture &f)
{
    QStringList shown;
    for (int stage = 0; stage < 8; ++stage)
        shown << label(f, stage);
    return shown;
}

// Counts the sliders on screen, which follows the chosen stage count rather than the eight stored
// values.
int visibleSliders(UiFixture &f)
{
    int shown = 0;
    for (int stage = 0; stage < 8; ++stage)
        shown += slider(f, stage)->isVisible() ? 1 : 0;
    return shown;
}

bool noteShown(UiFixture &f)
{
    return UiFixture::find(panelOf(f), QStringLiteral("storedChangedNote"))->isVisible();
}

// ospractl stores stage 3 while the window runs.
void storeThirdStageWithOspractl(UiFixture &f)
{
    // Seven of the eight values match the loaded defaults; only the third changes, from 1500 to
    // 2500.
    const OspractlRun set = runOspractl({"set", "mouse/dpiValueArray", "500", "1000", "2500", "2000", "3000", "4000",
                                         "5000", "6000"},
                                        f.dir.path());
    QVERIFY2(set.status == 0, qPrintable(set.err));
}

void save(UiFixture &f)
{
    // Clearing first means f.sent afterwards holds only what the Save sent.
    f.mouse()->clearCommands();
    f.click(f.item(QStringLiteral("saveButton")));
}

// Chooses row `row` of an drop-down list and waits until the list has reported it.
bool chooseRow(UiFixture &f, QQuickItem *list, int row)
{
    // The first click opens the list; if it has not settled or is not dropped open, the row click
    // is never made.
    f.click(UiFixture::find(list, QStringLiteral("field")));
    if (!UiFixture::settled(list) || !list->property("isDrop").toBool())
        return false;
    // Rows are taken as 24 px tall, so the point hits a row's middle: row 2 is clicked at y = 60.
    f.click(UiFixture::find(list, QStringLiteral("rows")), QPointF(20, 24 * row + 12));
    return UiFixture::settled(list);
}

// Two profiles, so a switch has somewhere to go.
void storeTwoProfiles(UiFixture &f)
{
    // Writes the profile names straight into the INI file, so the window loads two profiles on
    // start.
    QSettings(f.dir.filePath(QStringLiteral("modules/setting/name.bin")), QSettings::IniFormat)
        .setValue(QStringLiteral("profile/profileName"), QStringList{"Standard0", "Second1"});
}

} // namespace

// Each test builds its own UiFixture, so no data directory or mouse state carries from one to the
// next.
class TstDpiPanel : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void draggedValuesAreStepsOfTheRange_data();
    void draggedValuesAreStepsOfTheRange();
    void stageCountChoiceSendsAllEightValues_data();
    void stageCountChoiceSendsAllEightValues();
    void storedStageCountAboveEightLeavesThePanel();
    void resetImageKeepsTheStageCountAndWaitsForSave();
    void storedValuesShowInThePanels();
    void saveKeepsWhatOspractlStored_data();
    void saveKeepsWhatOspractlStored();
    void reportRateChoice_data();
    void reportRateChoice();
    void unknownStoredRateSendsOne();
};

void TstDpiPanel::draggedValuesAreStepsOfTheRange_data()
{
    // Screen y grows downward, so a positive value moves the handle to smaller y.
    QTest::addColumn<int>("up");  // pixels the handle is dragged towards the top
    QTest::addColumn<QString>("value");
    // 400 px is past either end, so the value is held at the range's limits, 6000 and 200; 37 px
    // up from 500 lands on 1850.
    QTest::newRow("top end") << 400 << "6000";
    QTest::newRow("bottom end") << -400 << "200";
    QTest::newRow("part of the way") << 37 << "1850";
}

void TstDpiPanel::draggedValuesAreStepsOfTheRange()
{
    QFETCH(int, up);
    QFETCH(QString, value);
    UiFixture f;
    QVERIFY(f.start());
    QCOMPARE(label(f, 0), QStringLiteral("500"));
    QQuickItem *handle = UiFixture::find(slider(f, 0), QStringLiteral("handle"));
    const QPoint from = f.centre(handle);

    // The label follows the handle pixel by pixel; every value it passes is a step of the range.
    QTest::mousePress(f.scene(), Qt::LeftButton, {}, from);
    // Up means decreasing y, hence -1 for a positive drag.
    const int direction = up > 0 ? -1 : 1;
    for (int moved = 1; moved <= std::abs(up); ++moved) {
        QTest::mouseMove(f.scene(), from + QPoint(0, direction * moved));
        const int shown = label(f, 0).toInt();
        // Checked at every pixel, not only at release, so no passing value may fall between steps
        // of 50 or outside 200 to 6000.
        QVERIFY2(shown % 50 == 0 && shown >= 200 && shown <= 6000, qPrintable(label(f, 0)));
    }
    QTest::mouseRelease(f.scene(), Qt::LeftButton, {}, from + QPoint(0, -up));
    QCOMPARE(label(f, 0), value);
    // The drag only marks the panel unsaved; nothing reaches the mouse before the Save.
    QVERIFY(panelOf(f)->property("isSave").toBool());
    save(f);

    const QList<VirtualCommand> sent = f.sent(kSetDpi553);
    QCOMPARE(sent.size(), 1);
    // Sensor 3360: the code is value / 100 - 1.
    QCOMPARE(int(uchar(sent[0].data.at(0))), value.toInt() / 100 - 1);
    QCOMPARE(f.stored(profileFile(1), QStringLiteral("mouse/dpiValueArray")).toStringList().value(0), value);
}

void TstDpiPanel::stageCountChoiceSendsAllEightValues_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("stages");
    QTest::addColumn<QString>("sent");
    // 553: the stage count in the command, the stages out of use as 0x80.
    QTest::newRow("553, five stages") << "553" << 5 << "05 04 09 0E 13 1D 80 80 80";
    QTest::newRow("553, three stages") << "553" << 3 << "03 04 09 0E 80 80 80 80 80";
    // 560: profile image 1 carries all eight codes and the mask of the stages in use.
    QTest::newRow("560, three stages") << "560" << 3 << "04 09 0E 13 1D 27 31 3B 07";
}

void TstDpiPanel::stageCountChoiceSendsAllEightValues()
{
    QFETCH(QString, model);
    QFETCH(int, stages);
    QFETCH(QString, sent);
    UiFixture f(model);
    QVERIFY(f.start());
    // Row 0 of the list is one stage, so row stages - 1 picks the count.
    QVERIFY(chooseRow(f, f.item("stageList"), stages - 1));
    QCOMPARE(visibleSliders(f), stages);
    QVERIFY(panelOf(f)->property("isSave").toBool());
    save(f);

    if (model == QLatin1String("553")) {
        const QList<VirtualCommand> commands = f.sent(kSetDpi553);
        QCOMPARE(commands.size(), 1);
        QCOMPARE(UiFixture::hex(commands[0].block.mid(1, 1) + commands[0].data.left(8)), sent);
    } else {
        const QList<VirtualCommand> images = f.sent(kSetProfile560);
        QVERIFY(!images.isEmpty());
        // block[1] names the profile image; the panel's change goes into image 1.
        QCOMPARE(uchar(images[0].block.at(1)), uchar(1));
        QCOMPARE(UiFixture::hex(images[0].data.mid(84, 8) + images[0].data.mid(100, 1)), sent);
    }
    // The stored values are the eight loaded ones, untouched.
    QCOMPARE(f.stored(profileFile(1), QStringLiteral("mouse/dpiValueArray")).toStringList(),
             numbers({500, 1000, 1500, 2000, 3000, 4000, 5000, 6000}));
    // Only the stage count is stored anew; the values stay as they were loaded.
    QCOMPARE(f.stored(profileFile(1), QStringLiteral("mouse/currentDpiCount")).toInt(), stages);
}

void TstDpiPanel::storedStageCountAboveEightLeavesThePanel()
{
    UiFixture f;
    storeTwoProfiles(f);
    // A count of nine cannot be shown or sent; the stored currentDpiCount of 2 is then not applied
    // either, and the panel keeps its four stages.
    f.store(profileFile(2), QStringLiteral("mouse/dpiCount"), 9);
    f.store(profileFile(2), QStringLiteral("mouse/currentDpiCount"), 2);
    f.store(profileFile(2), QStringLiteral("mouse/dpiValueArray"), numbers({800, 800, 800, 800, 800, 800, 800, 800}));
    QVERIFY(f.start());
    QQuickItem *list = f.item("stageList");
    const QStringList before = labels(f);
    f.mouse()->clearCommands();

    // init fails on any warning, so both warnings the switch gives have to be declared before it.
    QTest::ignoreMessage(QtWarningMsg, "the profile has 9 DPI stages, more than the mouse takes; DPI not sent");
    QTest::ignoreMessage(QtWarningMsg, "the profile has 9 DPI stages, more than the panel shows; DPI left as it was");
    f.call("changeProfile", {1});

    QCOMPARE(f.root()->property("profileNo").toInt(), 1);
    QVERIFY(!f.commands().isEmpty());  // the rest of the profile went out
    // The rest of the profile is sent, but no DPI command for the nine-stage profile.
    QVERIFY(f.sent(kSetDpi553).isEmpty());
    QCOMPARE(labels(f), before);
    QCOMPARE(visibleSliders(f), 4);
    // The list still offers eight counts and stays on row 3, the four stages shown before the
    // switch.
    QCOMPARE(list->property("count").toInt(), 8);
    QCOMPARE(list->property("currentSelect").toInt(), 3);
}

void TstDpiPanel::resetImageKeepsTheStageCountAndWaitsForSave()
{
    UiFixture f;
    f.store(profileFile(1), QStringLiteral("mouse/currentDpiCount"), 3);
    f.store(profileFile(1), QStringLiteral("mouse/dpiValueArray"),
                   numbers({800, 1600, 2400, 3200, 4000, 4800, 5600, 6000}));
    QVERIFY(f.start());
    QCOMPARE(label(f, 1), QStringLiteral("1600"));
    f.mouse()->clearCommands();

    // The reset puts back the default values in the panel alone: the stage count of 3 stays,
    // nothing is sent and the stored 1600 stays until Save.
    f.click(UiFixture::find(panelOf(f), QStringLiteral("resetImage")));

    QCOMPARE(labels(f), numbers({500, 1000, 1500, 2000, 3000, 4000, 5000, 6000}));
    QCOMPARE(visibleSliders(f), 3);
    QVERIFY(panelOf(f)->property("isSave").toBool());
    QVERIFY(f.commands().isEmpty());
    QCOMPARE(f.stored(profileFile(1), QStringLiteral("mouse/dpiValueArray")).toStringList().value(1), QStringLiteral("1600"));

    save(f);
    const QList<VirtualCommand> sent = f.sent(kSetDpi553);
    QCOMPARE(sent.size(), 1);
    // After Save, three stages with the default codes 04 09 0E and the other five as 80.
    QCOMPARE(UiFixture::hex(sent[0].block.mid(1, 1) + sent[0].data.left(8)), QStringLiteral("03 04 09 0E 80 80 80 80 80"));
    QCOMPARE(f.stored(profileFile(1), QStringLiteral("mouse/currentDpiCount")).toInt(), 3);
}

void TstDpiPanel::storedValuesShowInThePanels()
{
    UiFixture f;
    QVERIFY(f.start());
    QCOMPARE(labels(f), numbers({500, 1000, 1500, 2000, 3000, 4000, 5000, 6000}));
    QQuickItem *rates = f.item("reportRateList");
    QCOMPARE(rates->property("textValue").toString(), QStringLiteral("1000Hz"));
    f.mouse()->clearCommands();

    // ospractl changes the files under the running window: stage 3 to 2500 and the report rate to
    // row 1.
    storeThirdStageWithOspractl(f);
    const OspractlRun rate = runOspractl({"set", "mouse/reportRate", "1"}, f.dir.path());
    QVERIFY2(rate.status == 0, qPrintable(rate.err));

    // The window picks up the changed files on its own time, hence the retrying compares.
    QTRY_COMPARE(labels(f), numbers({500, 1000, 2500, 2000, 3000, 4000, 5000, 6000}));
    QTRY_COMPARE(rates->property("textValue").toString(), QStringLiteral("250Hz"));
    // With nothing unsaved the panel takes the new values quietly: no note, no Save pending and no
    // command to the mouse.
    QVERIFY(!noteShown(f));
    QVERIFY(!panelOf(f)->property("isSave").toBool());
    QVERIFY(f.commands().isEmpty());
}

void TstDpiPanel::saveKeepsWhatOspractlStored_data()
{
    // true waits until the note shows before saving; false saves before the window may have
    // noticed, and both must end the same.
    QTest::addColumn<bool>("noticed");  // the window saw the change before the Save
    QTest::newRow("noticed before the save") << true;
    QTest::newRow("saved at once") << false;
}

// A stage dragged in the window, another stored by ospractl meanwhile: the panel keeps the drag and
// says the stored values changed; Save stores and sends both, and the panel then shows both.
void TstDpiPanel::saveKeepsWhatOspractlStored()
{
    QFETCH(bool, noticed);
    UiFixture f;
    QVERIFY(f.start());
    const QPoint from = f.centre(UiFixture::find(slider(f, 0), QStringLiteral("handle")));
    // 37 px up from 500 gives 1850, as in the drag test.
    f.drag(from, from + QPoint(0, -37));
    QCOMPARE(label(f, 0), QStringLiteral("1850"));
    QVERIFY(panelOf(f)->property("isSave").toBool());

    storeThirdStageWithOspractl(f);
    if (noticed) {
        QTRY_VERIFY(noteShown(f));
        QCOMPARE(labels(f), numbers({1850, 1000, 1500, 2000, 3000, 4000, 5000, 6000}));
    }
    save(f);

    QVERIFY(!panelOf(f)->property("isSave").toBool());
    // The stored list merges both: the dragged first stage and ospractl's third.
    QCOMPARE(f.stored(profileFile(1), QStringLiteral("mouse/dpiValueArray")).toStringList(),
             numbers({1850, 1000, 2500, 2000, 3000, 4000, 5000, 6000}));
    const QList<VirtualCommand> sent = f.sent(kSetDpi553);
    QCOMPARE(sent.size(), 1);
    // Sensor 3360: the code is value / 100 - 1.
    QCOMPARE(UiFixture::hex(sent[0].data.left(4)), QStringLiteral("11 09 18 13"));
    QTRY_COMPARE(labels(f), numbers({1850, 1000, 2500, 2000, 3000, 4000, 5000, 6000}));
    QVERIFY(!noteShown(f));
}

void TstDpiPanel::reportRateChoice_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sent");
    // The row is what gets stored; the byte sent differs: row 0 sends 8, row 1 sends 4.
    QTest::newRow("125Hz") << 0 << "125Hz" << 8;
    QTest::newRow("250Hz") << 1 << "250Hz" << 4;
}

void TstDpiPanel::reportRateChoice()
{
    QFETCH(int, row);
    QFETCH(int, sent);
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *list = f.item("reportRateList");
    f.mouse()->clearCommands();

    QVERIFY(chooseRow(f, list, row));

    QTEST(list->property("textValue").toString(), "text");
    // The sent value is written as two decimal digits, which for 8 and 4 matches the hex that
    // f.commands() shows.
    QTRY_COMPARE(f.commands(), QStringList{QStringLiteral("01 %1").arg(sent, 2, 10, QLatin1Char('0'))});
    // The stored value is read only once the mouse has taken the command.
    QVERIFY(f.waitForMouse());
    QCOMPARE(f.stored(profileFile(1), QStringLiteral("mouse/reportRate")).toInt(), row);
}

void TstDpiPanel::unknownStoredRateSendsOne()
{
    UiFixture f;
    storeTwoProfiles(f);
    // 7 is no row of the report-rate list.
    f.store(profileFile(2), QStringLiteral("mouse/reportRate"), 7);
    QVERIFY(f.start());
    f.mouse()->clearCommands();

    f.call("changeProfile", {1});

    const QList<VirtualCommand> rates = f.sent(kSetReportRate553);
    QCOMPARE(rates.size(), 1);
    // A stored rate the list does not know still sends one report-rate command, with 1 in
    // block[1].
    QCOMPARE(int(uchar(rates[0].block.at(1))), 1);
}

QTEST_MAIN(TstDpiPanel)
#include "tst_dpipanel.moc"
