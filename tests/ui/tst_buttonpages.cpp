// SPDX-License-Identifier: GPL-3.0-or-later
// The key panel, the mouse picture and the assignment dialog on the real backend and the virtual
// mouse: what the user does on the pages and what reaches the mouse, also while ospractl changes the
// same data directory.
#include "../cli/ospractlrun.h"
#include "describedmouse.h"
#include "uifixture.h"

namespace {

// Command codes that `f.sent` filters the mouse's received commands by; in each command found this
// way, byte 1 of `block` holds a number the tests check: the matrix number for key matrices and
// the slot for macros.
constexpr uchar kSetKeyMatrix = 0x12;
constexpr uchar kSetMacro = 0x13;
constexpr uchar kSetCurrentKeyMatrix = 0x02;

// Entry `position` of a key matrix the mouse received, as "0A 29 0A 00".
QString entryOf(const VirtualCommand &matrix, int position)
{
    // Each entry is four bytes of `data`, so position p covers bytes 4p to 4p+3; position 3, for
    // example, reads bytes 12 to 15.
    return UiFixture::hex(matrix.data.mid(4 * position, 4));
}

// Both ends count, so `entriesOf(m, 6, 15)` gives ten entries and `entriesOf(m, 1, 4)` gives four.
QStringList entriesOf(const VirtualCommand &matrix, int from, int to)
{
    QStringList entries;
    for (int p = from; p <= to; ++p)
        entries << entryOf(matrix, p);
    return entries;
}

// Profile 1's stored entry is a list of four decimal texts, not the bytes sent. The fire key's
// stored 41 and 10, for example, go out as 29 and 0A.
QStringList storedEntry(UiFixture &f, int position)
{
    return f.stored(QStringLiteral("p1.bin"), QStringLiteral("mouseKeyMatrix/%1").arg(position)).toStringList();
}

// The dialog's object name is spelled as the pages give it; `f.item` looks it up by that name.
QQuickItem *dialogOf(UiFixture &f)
{
    return f.item(QStringLiteral("keyAssigment"));
}

// `qFatal` ends the whole run, not just the current test, so callers can use the result without a
// null check.
QQuickItem *inDialog(UiFixture &f, const char *name)
{
    QQuickItem *found = UiFixture::find(dialogOf(f), QLatin1String(name));
    if (!found)
        qFatal("tst_buttonpages: no %s in the dialog", name);
    return found;
}

// Opens the dialog from the button's tag on the mouse picture.
void openFromTag(UiFixture &f, int position)
{
    // Each button on the mouse picture has a tag item named `tag<position>`, and clicking it is
    // how the page opens the dialog for that position.
    f.click(f.item(QStringLiteral("tag%1").arg(position)));
}

void closeDialog(UiFixture &f)
{
    // Closing goes through the dialog's own close image. It is this step that uploads a chosen
    // macro, so the tests call it before `save`.
    f.click(inDialog(f, "closeImage"));
}

// Scrolls the dialog's sections so that `target` is in view.
void scrollTo(UiFixture &f, QQuickItem *target)
{
    // The target's top is mapped into the flickable's content item. It is clamped to the last
    // scrollable offset, so a section near the end stops there: with contentHeight 900 and height
    // 400, a section at 700 scrolls to 500. Events are then processed so the click that follows
    // lands on the moved item.
    auto *scroller = qobject_cast<QQuickItem *>(inDialog(f, "scroller"));
    auto *content = scroller->property("contentItem").value<QQuickItem *>();
    const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
    const qreal bottom = scroller->property("contentHeight").toReal() - scroller->height();
    scroller->setProperty("contentY", std::min(top, bottom));
    QCoreApplication::processEvents();
}

// A key event as the global input hooks deliver it.
void key(UiFixture &f, bool down, int usage)
{
    // Calling `detectKeyboard` puts the event straight into the view, the same entry the hooks
    // use. The event processing that follows lets the dialog's capture box update before the next
    // key.
    f.view()->detectKeyboard(down, uchar(usage));
    QCoreApplication::processEvents();
}

QString rowText(UiFixture &f, int position)
{
    // The label is the `keyText` child of row `keyRow<position>` on the key panel.
    return UiFixture::find(f.item(QStringLiteral("keyRow%1").arg(position)), QStringLiteral("keyText"))
        ->property("text")
        .toString();
}

// ospractl assigns the middle button's function to a button while the window runs.
void middleOnButtonWithOspractl(UiFixture &f, int position)
{
    // `ospractl` runs as a separate process on the fixture's data directory, so it writes the same
    // settings files the running window reads. A nonzero status fails with the tool's error
    // output.
    const OspractlRun set =
        runOspractl({"buttons", "set", QString::number(position), "00", "00", "F2", "00"}, f.dir.path());
    QVERIFY2(set.status == 0, qPrintable(set.err));
}

// Clears what the mouse has received so far and presses the main Save button.
void save(UiFixture &f)
{
    // Clearing first makes `f.sent` after Save hold only Save's commands, which is why callers can
    // expect exactly one key matrix, or four for the gun entry.
    f.mouse()->clearCommands();
    f.click(f.item(QStringLiteral("saveButton")));
}

bool openDrop(UiFixture &f, QQuickItem *drop)
{
    // Clicking the `field` child opens the list. The result is true only when the item has settled
    // and its `isDrop` property says the list is open.
    f.click(UiFixture::find(drop, QStringLiteral("field")));
    return UiFixture::settled(drop) && drop->property("isDrop").toBool();
}

// Clicks cell (column, row) of an open drop-down grid.
void chooseCell(UiFixture &f, QQuickItem *grid, int column, int row)
{
    QQuickItem *popup = UiFixture::find(grid, QStringLiteral("popup"));
    // Each column of the popup is as wide as the grid item and each row 24 px high, so the click
    // lands 10 px into the column and at mid-row. Column 1, row 0 is (width + 10, 12); column 2,
    // row 3 is (2 × width + 10, 84).
    f.click(popup, QPointF(column * grid->width() + 10, 24 * row + 12));
    UiFixture::settled(grid);
}

} // namespace

// Each slot builds its own `UiFixture`, so no test sees another's data directory, window or
// virtual mouse.
class TstButtonPages : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    // The slots are declared here and defined below; those ending in `_data` feed the rows of the
    // slot with the same name.
    void profileSwitchSendsTheStoredFunctions();
    void onlyLeftButtonOpensFromItsTag_data();
    void onlyLeftButtonOpensFromItsTag();
    void closingWithoutChangeSendsNothing_data();
    void closingWithoutChangeSendsNothing();
    void capturedFireKeyKeepsRateAndTimes();
    void keyCombination();
    void macroOnButtonThree();
    void macroEditorOpensOverTheDialog_data();
    void macroEditorOpensOverTheDialog();
    void blankGridCellKeepsThePreviousFunction();
    void dialogShowsTheAssignedFunctionOnly_data();
    void dialogShowsTheAssignedFunctionOnly();
    void sixShownButtonsStillSendSixteen();
    void gunEntrySendsFourMatricesWithThePeriods();
    void saveKeepsTheButtonsOspractlSet();
};

// Profile 2's entries are stored as texts; switching to profile 1 by index must send them and
// rename the rows. The stored "41", "20", "5" become 29 14 05 and "233" becomes E9.
void TstButtonPages::profileSwitchSendsTheStoredFunctions()
{
    UiFixture f;
    f.store(QStringLiteral("name.bin"), QStringLiteral("profile/profileName"), QStringList{"Standard0", "Second1"});
    // The settings file gives these back as texts.
    f.store(QStringLiteral("p2.bin"), QStringLiteral("mouseKeyMatrix/3"), QStringList{"1", "41", "20", "5"});
    f.store(QStringLiteral("p2.bin"), QStringLiteral("mouseKeyMatrix/5"), QStringList{"3", "0", "233", "0"});
    QVERIFY(f.start());
    f.mouse()->clearCommands();

    f.call("changeProfile", {1});

    const QList<VirtualCommand> matrices = f.sent(kSetKeyMatrix);
    QVERIFY(!matrices.isEmpty());
    // Byte 1 of the first matrix's block must be 1, the profile index passed to `changeProfile`.
    QCOMPARE(uchar(matrices[0].block.at(1)), uchar(1));
    QCOMPARE(entryOf(matrices[0], 3), QStringLiteral("0A 29 14 05"));
    QCOMPARE(entryOf(matrices[0], 5), QStringLiteral("03 00 E9 00"));
    QCOMPARE(UiFixture::find(f.item("keyRow3"), QStringLiteral("keyText"))->property("text").toString(),
             QStringLiteral("Esc"));
    QCOMPARE(UiFixture::find(f.item("keyRow5"), QStringLiteral("keyText"))->property("text").toString(),
             QStringLiteral("Volume+"));
}

void TstButtonPages::onlyLeftButtonOpensFromItsTag_data()
{
    QTest::addColumn<bool>("secondLeft");
    QTest::addColumn<bool>("fromTag");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("opens");
    // With `secondLeft`, position 3 is stored with the same third value, 240 (F0), that position 0
    // sends for its left button, so two buttons hold that function. Only the row of the single
    // left button is expected to stay closed; its tag and every other case open the dialog.
    QTest::newRow("the only left button's row") << false << false << 0 << false;
    QTest::newRow("the only left button's tag") << false << true << 0 << true;
    QTest::newRow("another button's row") << false << false << 1 << true;
    QTest::newRow("one of two left buttons' row") << true << false << 0 << true;
}

void TstButtonPages::onlyLeftButtonOpensFromItsTag()
{
    QFETCH(bool, secondLeft);
    QFETCH(bool, fromTag);
    QFETCH(int, position);
    UiFixture f;
    if (secondLeft)
        f.store(QStringLiteral("p1.bin"), QStringLiteral("mouseKeyMatrix/3"), QStringList{"0", "0", "240", "0"});
    QVERIFY(f.start());

    if (fromTag)
        openFromTag(f, position);
    else
        f.click(f.item(QStringLiteral("keyRow%1").arg(position)));

    // `ifBuilt` gives null when the dialog was never created, which counts as not opened. The
    // shading `mask` must be shown exactly when the dialog is.
    QQuickItem *dialog = f.ifBuilt(QStringLiteral("keyAssigment"));
    const bool opened = dialog && dialog->isVisible();
    QTEST(opened, "opens");
    QTEST(f.item("mask")->isVisible(), "opens");
    if (opened)
        QCOMPARE(dialog->property("selectKey").toInt(), position);
}

void TstButtonPages::closingWithoutChangeSendsNothing_data()
{
    QTest::addColumn<bool>("unsavedBefore");
    QTest::addColumn<bool>("chooseSame");
    QTest::newRow("clean panel") << false << false;
    QTest::newRow("unsaved panel") << true << false;
    QTest::newRow("the assigned function chosen again") << false << true;
}

// The profile file's bytes are read before the dialog opens and compared after it closes: no
// change means no write, no command and an unchanged `isSave`, even when `isSave` was already set.
void TstButtonPages::closingWithoutChangeSendsNothing()
{
    QFETCH(bool, unsavedBefore);
    QFETCH(bool, chooseSame);
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *panel = f.item("keyMatrix");
    panel->setProperty("isSave", unsavedBefore);
    QFile profile(f.dir.filePath(QStringLiteral("modules/setting/p1.bin")));
    QVERIFY(profile.open(QIODevice::ReadOnly));
    const QByteArray before = profile.readAll();
    profile.close();
    f.mouse()->clearCommands();

    openFromTag(f, 1);  // the right button
    if (chooseSame)
        f.click(UiFixture::find(inDialog(f, "mouseSection"), QStringLiteral("choice2")));
    // Choosing `choice2` again must leave the function the right button already had.
    QCOMPARE(dialogOf(f)->property("keyString").toString(), QStringLiteral("Right Key"));
    closeDialog(f);

    QVERIFY(!dialogOf(f)->isVisible());
    QCOMPARE(panel->property("isSave").toBool(), unsavedBefore);
    QVERIFY(f.commands().isEmpty());
    QVERIFY(profile.open(QIODevice::ReadOnly));
    QCOMPARE(profile.readAll(), before);
}

// Clicking the fire box starts capture (`isFireInput`). Esc, usage 0x29, pressed and released ends
// capture and names the key. After Save, entry 3 is stored as {"1","41","10","0"}, with the rate
// and times left as the dialog had them, and sent as 0A 29 0A 00.
void TstButtonPages::capturedFireKeyKeepsRateAndTimes()
{
    UiFixture f;
    QVERIFY(f.start());
    openFromTag(f, 3);
    QQuickItem *box = inDialog(f, "fireBox");
    scrollTo(f, inDialog(f, "fireSection"));
    f.click(box);
    QVERIFY(dialogOf(f)->property("isFireInput").toBool());
    QCOMPARE(box->property("text").toString(), QStringLiteral("Click Input"));

    key(f, true, 0x29);
    key(f, false, 0x29);

    QVERIFY(!dialogOf(f)->property("isFireInput").toBool());
    QCOMPARE(box->property("text").toString(), QStringLiteral("Esc"));
    closeDialog(f);
    QVERIFY(f.item("keyMatrix")->property("isSave").toBool());
    save(f);

    QCOMPARE(storedEntry(f, 3), (QStringList{"1", "41", "10", "0"}));
    const QList<VirtualCommand> matrices = f.sent(kSetKeyMatrix);
    QCOMPARE(matrices.size(), 1);
    QCOMPARE(entryOf(matrices[0], 3), QStringLiteral("0A 29 0A 00"));
}

// Combination capture takes LCtrl and LShift plus at most two further keys. The stored list
// {"2","3","4","5"} goes out as 00 03 04 05.
void TstButtonPages::keyCombination()
{
    UiFixture f;
    QVERIFY(f.start());
    openFromTag(f, 4);
    QQuickItem *box = inDialog(f, "comboBox");
    scrollTo(f, inDialog(f, "comboSection"));
    f.click(box);
    QVERIFY(dialogOf(f)->property("isComboInput").toBool());

    // LCtrl, LShift, A, B, D: a third key is not taken; releases are ignored.
    for (int usage : {0xE0, 0xE1, 0x04, 0x05, 0x07}) {
        key(f, true, usage);
        key(f, false, usage);
    }
    QCOMPARE(box->property("text").toString(), QStringLiteral("LCtrl + LShift + A + B"));
    f.click(inDialog(f, "sureBtn"));
    QVERIFY(!dialogOf(f)->property("isComboInput").toBool());
    QCOMPARE(dialogOf(f)->property("keyString").toString(), QStringLiteral("LCtrl + LShift + A + B"));
    closeDialog(f);
    save(f);

    QCOMPARE(storedEntry(f, 4), (QStringList{"2", "3", "4", "5"}));
    const QList<VirtualCommand> matrices = f.sent(kSetKeyMatrix);
    QCOMPARE(matrices.size(), 1);
    QCOMPARE(entryOf(matrices[0], 4), QStringLiteral("00 03 04 05"));

    // Calling the panel's `init` with two false arguments rebuilds the rows from storage. The row
    // writes the combination without spaces, unlike the dialog's text.
    QMetaObject::invokeMethod(f.item("keyMatrix"), "init", Q_ARG(QVariant, false), Q_ARG(QVariant, false));
    QQuickItem *label = UiFixture::find(f.item("keyRow4"), QStringLiteral("keyText"));
    QCOMPARE(label->property("text").toString(), QStringLiteral("LCtrl+LShift+A+B"));
}

// The macro file is created and named before the window starts, so the dialog's macro list already
// holds "burst".
void TstButtonPages::macroOnButtonThree()
{
    UiFixture f;
    QVERIFY(f.view()->data().macros.createMacroIni(QStringLiteral("burst"), 0));
    QVERIFY(f.view()->data().macros.saveMacroIni(QStringLiteral("burst"), {"1,A", "0,50", "2,A"}, 1));
    f.view()->updataNameList(0, {QStringLiteral("burst")});
    QVERIFY(f.start());
    openFromTag(f, 2);
    QQuickItem *list = inDialog(f, "macroList");
    scrollTo(f, inDialog(f, "macroSection"));
    QVERIFY(openDrop(f, list));
    f.mouse()->clearCommands();

    // (40, 12) is inside the first row of the open list.
    f.click(UiFixture::find(list, QStringLiteral("rows")), QPointF(40, 12));
    QTRY_COMPARE(dialogOf(f)->property("keyString").toString(), QStringLiteral("burst"));
    closeDialog(f);

    // Closing uploads the macro into the button's slot at once.
    const QList<VirtualCommand> uploads = f.sent(kSetMacro);
    QCOMPARE(uploads.size(), 1);
    // The upload goes to slot 3 for position 2. The stored entry {"4","0","2","0"} is sent as 09
    // 00 03 00, carrying the slot one above the position as well.
    QCOMPARE(uchar(uploads[0].block.at(1)), uchar(3));
    QCOMPARE(f.stored("p1.bin", "mouseMacroKey/2").toString(), QStringLiteral("burst"));

    save(f);
    QCOMPARE(storedEntry(f, 2), (QStringList{"4", "0", "2", "0"}));
    const QList<VirtualCommand> matrices = f.sent(kSetKeyMatrix);
    QCOMPARE(matrices.size(), 1);
    QCOMPARE(entryOf(matrices[0], 2), QStringLiteral("09 00 03 00"));
}

void TstButtonPages::macroEditorOpensOverTheDialog_data()
{
    QTest::addColumn<bool>("editorBuiltFirst");
    QTest::newRow("editor not opened yet") << false;
    QTest::newRow("editor opened and closed before") << true;
}

// The dialog's "Macro Editor" button puts the editor on top; closing it returns to the dialog.
void TstButtonPages::macroEditorOpensOverTheDialog()
{
    // The second row opens and closes the editor from its own page first, so the test covers both
    // an editor the dialog creates and one that already exists.
    QFETCH(bool, editorBuiltFirst);
    UiFixture f;
    QVERIFY(f.start());
    if (editorBuiltFirst) {
        QQuickItem *editor = f.open(QStringLiteral("macroEditorEntry"), QStringLiteral("macroEditor"));
        f.click(UiFixture::find(editor, QStringLiteral("dialogClose")));
        QVERIFY(!editor->isVisible());
    }
    openFromTag(f, 2);
    scrollTo(f, inDialog(f, "macroSection"));
    f.click(inDialog(f, "macroEditorButton"));

    QQuickItem *editor = f.item(QStringLiteral("macroEditor"));
    QVERIFY(editor->isVisible());
    // A drag where both overlap moves the one on top.
    const qreal editorX = editor->x(), dialogX = dialogOf(f)->x();
    // The drag starts 10 px below the top of the dialog, at its centre, where the editor lies over
    // it.
    const QPoint from = f.scenePoint(dialogOf(f), QPointF(dialogOf(f)->width() / 2, 10));
    f.drag(from, from + QPoint(30, 0));
    QVERIFY(editor->x() > editorX);
    QCOMPARE(dialogOf(f)->x(), dialogX);

    f.click(UiFixture::find(editor, QStringLiteral("dialogClose")));
    QVERIFY(dialogOf(f)->isVisible());
    QVERIFY(f.item("mask")->isVisible());
}

// Cell (1, 0) of the shortcut grid is "Cut". A blank cell only closes the popup, so entry 3 is
// still sent as the Cut function, 00 00 E0 1B.
void TstButtonPages::blankGridCellKeepsThePreviousFunction()
{
    UiFixture f;
    QVERIFY(f.start());
    openFromTag(f, 3);
    QQuickItem *grid = inDialog(f, "shortcutGrid");
    scrollTo(f, grid);
    QVERIFY(openDrop(f, grid));
    chooseCell(f, grid, 1, 0);  // "Cut"
    QCOMPARE(dialogOf(f)->property("keyString").toString(), QStringLiteral("Cut"));
    QVERIFY(openDrop(f, grid));
    chooseCell(f, grid, 2, 3);  // blank
    QVERIFY(!grid->property("isDrop").toBool());
    QCOMPARE(dialogOf(f)->property("keyString").toString(), QStringLiteral("Cut"));
    closeDialog(f);
    save(f);

    const QList<VirtualCommand> matrices = f.sent(kSetKeyMatrix);
    QCOMPARE(matrices.size(), 1);
    QCOMPARE(entryOf(matrices[0], 3), QStringLiteral("00 00 E0 1B"));
}

void TstButtonPages::dialogShowsTheAssignedFunctionOnly_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("stored");  // empty: the profile's own
    QTest::addColumn<QString>("chosen");      // "section/choice": the one radio or grid cell chosen
    QTest::newRow("left button") << 0 << QStringList() << "mouseSection/choice0";
    QTest::newRow("right button") << 1 << QStringList() << "mouseSection/choice2";
    QTest::newRow("DPI+") << 5 << QStringList() << "dpiSection/choice0";
    QTest::newRow("double fire") << 7 << QStringList() << "mouseSection/choice5";
    QTest::newRow("two gun") << 2 << QStringList{"8", "0", "2", "0"} << "gunSection/choice1";
    QTest::newRow("media Volume+") << 3 << QStringList{"3", "0", "233", "0"} << "mediaGrid/6";
    QTest::newRow("windows Min") << 4 << QStringList{"6", "4", "44", "17"} << "windowsGrid/4";
    QTest::newRow("fire key") << 4 << QStringList{"1", "41", "20", "3"} << "";
}

// Opening the dialog shows the button's function in its own section and no choice anywhere else,
// whatever was chosen on the button before.
void TstButtonPages::dialogShowsTheAssignedFunctionOnly()
{
    QFETCH(int, position);
    QFETCH(QStringList, stored);
    QFETCH(QString, chosen);
    UiFixture f;
    if (!stored.isEmpty())
        f.store(QStringLiteral("p1.bin"), QStringLiteral("mouseKeyMatrix/%1").arg(position), stored);
    QVERIFY(f.start());
    // Something else chosen on another button first: the dialog keeps its items between openings.
    openFromTag(f, 6);
    closeDialog(f);
    openFromTag(f, position);

    QStringList shown;
    for (const char *section : {"mouseSection", "dpiSection", "gunSection"}) {
        // The loop asks for choice0, choice1, … until `find` returns null, so it covers however
        // many radios each section has.
        for (int i = 0; QQuickItem *radio = UiFixture::find(inDialog(f, section), QStringLiteral("choice%1").arg(i)); ++i) {
            if (radio->property("isSelect").toBool())
                shown << QStringLiteral("%1/choice%2").arg(QLatin1String(section)).arg(i);
        }
    }
    for (const char *grid : {"mediaGrid", "windowsGrid", "shortcutGrid"}) {
        // A grid reports a negative `currentSelect` when no cell of it is chosen.
        const int cell = inDialog(f, grid)->property("currentSelect").toInt();
        if (cell >= 0)
            shown << QStringLiteral("%1/%2").arg(QLatin1String(grid)).arg(cell);
    }
    QCOMPARE(shown, chosen.isEmpty() ? QStringList() : QStringList{chosen});
    // `value(0)` gives an empty text for an empty list, so only the fire key row checks the fire
    // controls. Its stored 20 and 3 must show as "20MS" and "3", without endless fire.
    if (stored.value(0) == QLatin1String("1")) {
        QCOMPARE(inDialog(f, "fireBox")->property("text").toString(), QStringLiteral("Esc"));
        QCOMPARE(inDialog(f, "rateSlider")->property("textValue").toString(), QStringLiteral("20MS"));
        QCOMPARE(inDialog(f, "timesInput")->property("textValue").toString(), QStringLiteral("3"));
        QVERIFY(!inDialog(f, "endless")->property("isSelect").toBool());
    }
}

// The described mouse reports 6 keys, so rows and tags 6 and 7 must be hidden. Save still sends
// positions 6 to 15 as they are stored.
void TstButtonPages::sixShownButtonsStillSendSixteen()
{
    DescribedMouse::Values sixButtons;
    sixButtons.keys = 6;
    const DescribedMouse mouse(sixButtons);
    UiFixture f;
    QVERIFY(f.start());
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(f.item(QStringLiteral("keyRow%1").arg(i))->isVisible(), i < 6);
        QCOMPARE(f.item(QStringLiteral("tag%1").arg(i))->isVisible(), i < 6);
    }
    openFromTag(f, 1);
    f.click(UiFixture::find(inDialog(f, "mouseSection"), QStringLiteral("choice1")));  // middle
    closeDialog(f);
    save(f);

    const QList<VirtualCommand> matrices = f.sent(kSetKeyMatrix);
    QCOMPARE(matrices.size(), 1);
    QCOMPARE(entryOf(matrices[0], 1), QStringLiteral("01 00 F2 00"));
    // The hidden positions go out as stored.
    QCOMPARE(entriesOf(matrices[0], 6, 15),
             (QStringList{"07 00 02 00", "0A F0 1E 02", "01 00 00 00", "01 00 00 00", "01 00 00 00",
                          "01 00 00 00", "01 00 00 00", "01 00 00 00", "04 00 01 00", "04 00 02 00"}));
}

// Six guns are stored with the periods 9, 12, 25, 37, 48 and 60. The inner scope ends the
// `QSettings` object, which writes the file before the window starts and reads it.
void TstButtonPages::gunEntrySendsFourMatricesWithThePeriods()
{
    UiFixture f;
    QDir().mkpath(f.dir.filePath(QStringLiteral("modules/gun")));
    {
        QSettings guns(f.dir.filePath(QStringLiteral("modules/gun/gunData.bin")), QSettings::IniFormat);
        const int periods[] = {9, 12, 25, 37, 48, 60};
        for (int g = 0; g < 6; ++g) {
            guns.setValue(QStringLiteral("gunData/%1").arg(g),
                          QStringList{QStringLiteral("G%1").arg(g), "L-Click", QString::number(periods[g]), "0",
                                      "5", "0"});
        }
        // The selected guns are 3, 1 and 5. Their periods 37, 12 and 60 appear below as 25, 0C and
        // 3C, after the index 00, 01 or 02 of the place they are selected in.
        f.store(QStringLiteral("apConfig.bin"), QStringLiteral("mouse/selectGun"), QStringList{"3", "1", "5"});
    }
    QVERIFY(f.start());
    openFromTag(f, 5);
    QQuickItem *section = inDialog(f, "gunSection");
    scrollTo(f, section);
    f.click(UiFixture::find(section, QStringLiteral("choice1")));  // "Two Gun"
    QCOMPARE(dialogOf(f)->property("keyString").toString(), QStringLiteral("Two Gun"));
    closeDialog(f);
    save(f);

    QCOMPARE(storedEntry(f, 5), (QStringList{"8", "0", "2", "0"}));
    const QList<VirtualCommand> matrices = f.sent(kSetKeyMatrix);
    // "Two Gun" sends four matrices, numbered 1 to 4 in block byte 1. Position 5 ends in 01 and 02
    // in the first two matrices and in 00 in the other two.
    QCOMPARE(matrices.size(), 4);
    for (int m = 0; m < 4; ++m)
        QCOMPARE(uchar(matrices[m].block.at(1)), uchar(m + 1));
    QCOMPARE(entryOf(matrices[0], 5), QStringLiteral("08 00 01 01"));
    QCOMPARE(entryOf(matrices[1], 5), QStringLiteral("08 00 01 02"));
    QCOMPARE(entryOf(matrices[2], 5), QStringLiteral("08 00 01 00"));
    QCOMPARE(entryOf(matrices[3], 5), QStringLiteral("08 00 01 00"));
    // Button 1 of the gun matrices fires with the selected guns' periods: guns 3, 1 and 5.
    QCOMPARE(entryOf(matrices[0], 0), QStringLiteral("01 00 F0 00"));
    QCOMPARE(entryOf(matrices[1], 0), QStringLiteral("0B 00 25 00"));
    QCOMPARE(entryOf(matrices[2], 0), QStringLiteral("0B 01 0C 00"));
    QCOMPARE(entryOf(matrices[3], 0), QStringLiteral("0B 02 3C 00"));
    // One current-matrix switch, to matrix 1, is sent, and it is the last command the mouse got,
    // so it follows every matrix upload.
    const QList<VirtualCommand> switches = f.sent(kSetCurrentKeyMatrix);
    QCOMPARE(switches.size(), 1);
    QCOMPARE(uchar(switches[0].block.at(1)), uchar(1));
    QCOMPARE(f.mouse()->commands().last().block.left(2), switches[0].block.left(2));
}

// What ospractl assigns shows at once; under an unsaved assignment the panel keeps it and says the
// stored values changed, and Save stores and sends both, then shows both.
void TstButtonPages::saveKeepsTheButtonsOspractlSet()
{
    // While the panel has no unsaved change, what ospractl writes shows at once and the note stays
    // hidden. The `QTRY_` checks wait because the window picks the file change up after the
    // process ends.
    UiFixture f;
    QVERIFY(f.start());
    QQuickItem *note = UiFixture::find(f.item("keyMatrix"), QStringLiteral("storedChangedNote"));

    middleOnButtonWithOspractl(f, 4);
    QTRY_COMPARE(rowText(f, 4), QStringLiteral("Middle Key"));
    QVERIFY(!note->isVisible());

    openFromTag(f, 1);
    f.click(UiFixture::find(inDialog(f, "mouseSection"), QStringLiteral("choice1")));  // middle
    closeDialog(f);
    // With button 1 unsaved, ospractl's change to button 3 only raises the note: row 3 still shows
    // its old function until Save.
    QVERIFY(f.item("keyMatrix")->property("isSave").toBool());
    middleOnButtonWithOspractl(f, 3);
    QTRY_VERIFY(note->isVisible());
    QCOMPARE(rowText(f, 1), QStringLiteral("Middle Key"));
    QCOMPARE(rowText(f, 3), QStringLiteral("Forward Key"));
    save(f);

    // Save stores the middle function, 242 (F2), at positions 1, 3 and 4 and sends all of
    // positions 1 to 4 as 01 00 F2 00 in one matrix. Afterwards row 3 shows it and the note is
    // hidden.
    const QStringList middle{"0", "0", "242", "0"};
    for (int position : {1, 3, 4})
        QCOMPARE(storedEntry(f, position), middle);
    const QList<VirtualCommand> matrices = f.sent(kSetKeyMatrix);
    QCOMPARE(matrices.size(), 1);
    QCOMPARE(entriesOf(matrices[0], 1, 4), (QStringList{"01 00 F2 00", "01 00 F2 00", "01 00 F2 00", "01 00 F2 00"}));
    QTRY_COMPARE(rowText(f, 3), QStringLiteral("Middle Key"));
    QVERIFY(!note->isVisible());
}

// `QTEST_MAIN` creates the application object the quick view needs and runs every private slot of
// the class, calling `init` before each.
QTEST_MAIN(TstButtonPages)
#include "tst_buttonpages.moc"
