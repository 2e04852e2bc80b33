// SPDX-License-Identifier: GPL-3.0-or-later
#include "lightrules.h"
#include "pointersteps.h"
#include "profilelist.h"
#include "recoilrules.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {
// The lighting panel's marker runs over 183 pixels of its bar.
constexpr double kBarTravel = 183;
} // namespace

// Runs the rule helpers for the lighting, profile, recoil and pointer pages. Each slot named with
// _data fills a table, and QtTest runs the slot of the same name once for each of its rows.
class tst_PageRules : public QObject
{
    Q_OBJECT

private slots:
    void modeRows_data();
    void modeRows();
    void blockVisibility_data();
    void blockVisibility();
    void colourAt_data();
    void colourAt();
    void positionOf_data();
    void positionOf();
    void hueRingRoundTrip();
    void firstHueSegmentStepByStep();
    void colourValues();
    void blockColoursFromDamagedList();

    void profileLoad_data();
    void profileLoad();
    void profileNewTakesFreeNumberAndName();
    void profileFullListAddsNothing();
    void profileDelete_data();
    void profileDelete();
    void profileDeleteKeepsNumbers();
    void profileRename_data();
    void profileRename();

    void recoilDot_data();
    void recoilDot();
    void recoilPeriodRoundTrip();
    void recoilSlotValues();
    void recoilGunRowFillsGaps();
    void recoilSelectedGuns_data();
    void recoilSelectedGuns();

    void pointerStep_data();
    void pointerStep();
    void scrollValue_data();
    void scrollValue();
};

// --- lighting --------------------------------------------------------------------------------

void tst_PageRules::modeRows_data()
{
    // A hidden control does not fix what the choice helpers return. 'off' hides both controls yet
    // expects brightness 0, and 'gliding' hides speed yet expects speed 0.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("is55328");
    QTest::addColumn<bool>("speed");
    QTest::addColumn<bool>("brightness");
    QTest::addColumn<int>("speedSet");
    QTest::addColumn<int>("brightnessSet");
    QTest::addColumn<bool>("editable");
    QTest::newRow("static") << 0 << false << false << true << -1 << 4 << true;
    QTest::newRow("breath") << 1 << false << true << false << 0 << -1 << true;
    QTest::newRow("off") << 3 << false << false << false << -1 << 0 << false;
    QTest::newRow("twinkling") << 4 << false << false << true << -1 << 4 << true;
    QTest::newRow("gliding") << 6 << false << false << false << 0 << 4 << false;
    QTest::newRow("vertical flipping") << 8 << false << true << true << 0 << 4 << false;
    QTest::newRow("yo-yo") << 9 << false << true << true << 0 << 4 << true;
    QTest::newRow("spotlight") << 10 << false << true << true << 0 << 4 << true;
    // Row 4 means another mode when is55328 is set. As 'twinkling' it shows brightness only, and
    // as 'breath loop' it shows speed only, with brightness choice -1.
    QTest::newRow("breath loop") << 4 << true << true << false << 0 << -1 << true;
}

void tst_PageRules::modeRows()
{
    // QTEST compares each helper's result with the named column of the current row, so row and
    // is55328 are the only inputs fetched by hand.
    QFETCH(int, row);
    QFETCH(bool, is55328);
    QTEST(LightRules::showsSpeed(row, is55328), "speed");
    QTEST(LightRules::showsBrightness(row, is55328), "brightness");
    QTEST(LightRules::speedOnChoice(row, is55328), "speedSet");
    QTEST(LightRules::brightnessOnChoice(row, is55328), "brightnessSet");
    QTEST(LightRules::colourEditable(row), "editable");
}

void tst_PageRules::blockVisibility_data()
{
    QTest::addColumn<int>("dpiCount");
    QTest::addColumn<bool>("colourful");
    QTest::addColumn<bool>("is55328");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<bool>>("visible");
    using L = QList<bool>;
    // Each list holds one flag per block. With one colour, four DPI stages show the first four
    // blocks, and a colourful setting shows all eight even with one stage.
    QTest::newRow("one colour, four stages")
        << 4 << false << false << 0 << L{true, true, true, true, false, false, false, false};
    QTest::newRow("colourful, one stage")
        << 1 << true << false << 0 << L{true, true, true, true, true, true, true, true};
    // The 55328 device shows only block 0 outside mode row 4, and seven blocks in it.
    QTest::newRow("loop device outside loop")
        << 8 << false << true << 0 << L{true, false, false, false, false, false, false, false};
    QTest::newRow("loop device in loop")
        << 8 << false << true << 4 << L{true, true, true, true, true, true, true, false};
}

void tst_PageRules::blockVisibility()
{
    QFETCH(int, dpiCount);
    QFETCH(bool, colourful);
    QFETCH(bool, is55328);
    QFETCH(int, row);
    QFETCH(QList<bool>, visible);
    // The loop reads visible[i] for each of kBlocks blocks, so every row's list must hold kBlocks
    // flags. The message names the failing block.
    for (int i = 0; i < LightRules::kBlocks; ++i)
        QVERIFY2(LightRules::blockVisible(i, dpiCount, colourful, is55328, row) == visible[i],
                 qPrintable(QString::number(i)));
}

void tst_PageRules::colourAt_data()
{
    // Positions are bar pixels, turned into a share of kBarTravel in colourAt(). In these rows
    // each hue segment is 30 pixels wide: yellow at 30, green at 60, on to magenta at 150 and red
    // again at 182.
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("colour");
    QTest::newRow("left end") << 0.0 << "#ff0000";
    // Half of the first segment adds green 15 * 255 / 30 = 127, which is 0x7f.
    QTest::newRow("mid first segment") << 15.0 << "#ff7f00";
    // 15.9 pixels gives the same colour as 15, so the expected result is the pixel already
    // reached, not a rounded one.
    QTest::newRow("between pixels takes the one reached") << 15.9 << "#ff7f00";
    QTest::newRow("yellow") << 30.0 << "#ffff00";
    QTest::newRow("green") << 60.0 << "#00ff00";
    QTest::newRow("cyan") << 90.0 << "#00ffff";
    QTest::newRow("blue") << 120.0 << "#0000ff";
    QTest::newRow("magenta") << 150.0 << "#ff00ff";
    QTest::newRow("last red pixel") << 182.0 << "#ff0000";
    // Only the full travel gives white. Shares past either end take the colour of that end.
    QTest::newRow("right end is white") << 183.0 << "#ffffff";
    QTest::newRow("beyond right end") << 400.0 << "#ffffff";
    QTest::newRow("before left end") << -20.0 << "#ff0000";
}

void tst_PageRules::colourAt()
{
    QFETCH(double, p);
    QTEST(LightRules::colourAt(p / kBarTravel), "colour");
}

void tst_PageRules::positionOf_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<double>("position");
    // positionOf() works with six segments of 183 / 6 = 30.5 pixels, not 30. A fully saturated
    // colour lands at 255/256 of its segment, so yellow sits at about 30.38 and green at about
    // 60.88.
    const double d = 183.0 / 6;
    QTest::newRow("red") << "#ff0000" << 0.0;
    QTest::newRow("yellow") << "#ffff00" << 255 * d / 256;
    QTest::newRow("green") << "#00ff00" << d + 255 * d / 256;
    QTest::newRow("blue") << "#0000ff" << 3 * d + 255 * d / 256;
    QTest::newRow("white") << "#ffffff" << 183.0;
    // Grey and a string that is not a colour both fall back to the left end.
    QTest::newRow("grey at the left end") << "#808080" << 0.0;
    QTest::newRow("not a colour") << "red" << 0.0;
}

void tst_PageRules::positionOf()
{
    QFETCH(QString, colour);
    QFETCH(double, position);
    // The share is scaled back to pixels and must match within a hundredth of a pixel.
    QVERIFY(qAbs(LightRules::positionOf(colour) * kBarTravel - position) < 0.01);
}

// A colour picked from the bar comes back close to where it was picked, so the marker does not jump
// far when its block is selected again (the two mappings use slightly different segment widths).
void tst_PageRules::hueRingRoundTrip()
{
    // The tolerance of 4 pixels absorbs the gap between the 30-pixel and 30.5-pixel segments,
    // which grows along the bar. Pixel 60 comes back near 60.88 and pixel 120 (blue) near 121.88.
    for (int p = 0; p < 180; ++p) {
        const double back = LightRules::positionOf(LightRules::colourAt(p / kBarTravel)) * kBarTravel;
        QVERIFY2(qAbs(back - p) < 4, qPrintable(QStringLiteral("%1 -> %2").arg(p).arg(back)));
    }
}

// Each pixel of the first segment adds its share of green, also where the pixel's share of the bar
// comes a rounding error short of the pixel.
void tst_PageRules::firstHueSegmentStepByStep()
{
    // The expected green uses integer division. Pixel 1 gives 8, pixel 15 gives 127 and pixel 30
    // gives 255.
    for (int p = 0; p <= 30; ++p)
        QCOMPARE(LightRules::colourAt(p / kBarTravel), LightRules::colourOf(255, p * 255 / 30, 0));
}

void tst_PageRules::colourValues()
{
    QStringList blocks = LightRules::defaultColours();
    // Block 0 is set to grey so that it differs from every default when the list is converted and
    // read back.
    blocks[0] = LightRules::colourOf(128, 128, 128);
    QCOMPARE(blocks[0], QStringLiteral("#808080"));

    // The list is flattened to three integers per block, so 8 blocks give 24 values. The last
    // argument is the mode row, and block 7 defaults to white.
    const QVariantList plain = LightRules::colourValues(blocks, false, 0);
    QCOMPARE(plain.size(), 24);
    QCOMPARE(plain.mid(0, 3), (QVariantList{128, 128, 128}));
    QCOMPARE(plain.mid(21, 3), (QVariantList{255, 255, 255}));

    // In row 0 a colourful setting zeroes block 7's values. In row 4 it keeps them white.
    QCOMPARE(LightRules::colourValues(blocks, true, 0).mid(21, 3), (QVariantList{0, 0, 0}));
    QCOMPARE(LightRules::colourValues(blocks, true, 4).mid(21, 3), (QVariantList{255, 255, 255}));
    // Reading the 24 plain values back gives the same block list, grey block 0 included.
    QCOMPARE(LightRules::blockColours(plain), blocks);
}

void tst_PageRules::blockColoursFromDamagedList()
{
    // Six values cover only two blocks. The "x" spoils block 1, so block 0 becomes #010203 while
    // block 1 keeps its default #00ff00, and blocks 2 to 7 keep theirs.
    QVariantList stored{1, 2, 3, QStringLiteral("x"), 0, 0};
    // Both warnings are registered before the call. QtTest fails the test if an ignored message is
    // never emitted, so this also checks that both are reported.
    QTest::ignoreMessage(QtWarningMsg, "stored colour list has 6 values; missing blocks keep their defaults");
    QTest::ignoreMessage(QtWarningMsg, "stored colour 2 is not numeric; default kept");
    const QStringList blocks = LightRules::blockColours(stored);
    QCOMPARE(blocks.size(), 8);
    QCOMPARE(blocks[0], QStringLiteral("#010203"));
    QCOMPARE(blocks[1], QStringLiteral("#00ff00"));
    QCOMPARE(blocks[7], QStringLiteral("#ffffff"));
}

// --- profiles --------------------------------------------------------------------------------

void tst_PageRules::profileLoad_data()
{
    // Each stored entry is a profile name followed by its number as the last character. activeNo
    // is such a number, and activeRow is the row that load() is expected to return for it.
    QTest::addColumn<QVariantList>("stored");
    QTest::addColumn<int>("activeNo");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("activeRow");
    // The "loaderfenwyk" entry is dropped without a warning. The loop in profileLoad() expects no
    // message for it.
    QTest::newRow("marker dropped")
        << QVariantList{"Standard0", "loaderfenwyk"} << 0 << QStringList{"Standard0"} << 0;
    QTest::newRow("numbers kept, active by number")
        << QVariantList{"a0", "b1", "c3"} << 3 << QStringList{"a0", "b1", "c3"} << 2;
    QTest::newRow("unknown active falls back to first")
        << QVariantList{"a0", "b1"} << 5 << QStringList{"a0", "b1"} << 0;
    // "x", "bz", "c0" (a second number 0) and "d9" are skipped. Active number 2 then belongs to
    // "e2", which is row 1.
    QTest::newRow("damaged and repeated entries skipped")
        << QVariantList{"a0", "x", "bz", "c0", "d9", "e2"} << 2 << QStringList{"a0", "e2"} << 1;
}

void tst_PageRules::profileLoad()
{
    QFETCH(QVariantList, stored);
    QFETCH(int, activeNo);
    QFETCH(QStringList, rows);
    // Every entry that is neither kept nor the marker is reported.
    for (const QVariant &entry : stored) {
        // Warnings must be registered before load() emits them, so the expected ones are derived
        // from which entries do not appear in rows.
        if (!rows.contains(entry.toString()) && entry != QStringLiteral("loaderfenwyk"))
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("profile list entry skipped: \"%1\"").arg(entry.toString())));
    }
    ProfileList list;
    QTEST(list.load(stored, activeNo), "activeRow");
    QTEST(list.storedList(), "rows");
}

void tst_PageRules::profileNewTakesFreeNumberAndName()
{
    ProfileList list;
    // Numbers 0, 1 and 3 are taken, so append() returns the free number 2 for the new row 3. Names
    // profile_0 and profile_2 are taken, so it gets profile_1, stored as "profile_12".
    list.load({"Standard0", "profile_01", "profile_23"}, 0);
    QSignalSpy changed(&list, &ProfileList::changed);
    QCOMPARE(list.append(), 2);
    QCOMPARE(list.nameAt(3), QStringLiteral("profile_1"));
    QCOMPARE(changed.size(), 1);
    // changed is emitted once and carries the whole stored list, with the new entry last.
    QCOMPARE(changed[0][0].toStringList(),
             (QStringList{"Standard0", "profile_01", "profile_23", "profile_12"}));
}

void tst_PageRules::profileFullListAddsNothing()
{
    ProfileList list;
    // Numbers 0 to 5 fill the list. append() returns -1, the count stays 6 and changed is never
    // emitted.
    list.load({"a0", "b1", "c2", "d3", "e4", "f5"}, 0);
    QSignalSpy changed(&list, &ProfileList::changed);
    QCOMPARE(list.append(), -1);
    QCOMPARE(list.count(), 6);
    QCOMPARE(changed.size(), 0);
}

void tst_PageRules::profileDelete_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("activeRow");
    QTest::addColumn<bool>("removed");
    // remove() refuses row 0, the active row (passed as the second argument) and a row that does
    // not exist. Only the refused cases leave the count at 3 and emit nothing.
    QTest::newRow("first row") << 0 << 2 << false;
    QTest::newRow("active row") << 2 << 2 << false;
    QTest::newRow("other row") << 1 << 2 << true;
    QTest::newRow("no such row") << 7 << 0 << false;
}

void tst_PageRules::profileDelete()
{
    QFETCH(int, row);
    QFETCH(int, activeRow);
    QFETCH(bool, removed);
    ProfileList list;
    list.load({"a0", "b1", "c2"}, 0);
    QSignalSpy changed(&list, &ProfileList::changed);
    QCOMPARE(list.remove(row, activeRow), removed);
    QCOMPARE(list.count(), removed ? 2 : 3);
    QCOMPARE(changed.size(), removed ? 1 : 0);
}

// The rows after a deleted one keep their numbers, so each still reaches its own settings, and the
// freed number is the next one New hands out.
void tst_PageRules::profileDeleteKeepsNumbers()
{
    ProfileList list;
    list.load({"a0", "b1", "c2", "d3"}, 0);
    // Removing "b1" leaves "d3" at row 2 but still numbered 3. Number 1 becomes free, and append()
    // hands it out next.
    QVERIFY(list.remove(1, 0));
    QCOMPARE(list.storedList(), (QStringList{"a0", "c2", "d3"}));
    QCOMPARE(list.numberAt(2), 3);
    QCOMPARE(list.rowOfNumber(3), 2);
    QCOMPARE(list.append(), 1);
}

void tst_PageRules::profileRename_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("renamed");
    // rename(1, ...) acts on "b1". It refuses another row's name, the row's own name and an empty
    // name, and a new name keeps the number suffix, as in "work1".
    QTest::newRow("free name") << "work" << true;
    QTest::newRow("other row's name") << "a" << false;
    QTest::newRow("own name") << "b" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_PageRules::profileRename()
{
    QFETCH(QString, name);
    QFETCH(bool, renamed);
    ProfileList list;
    list.load({"a0", "b1"}, 0);
    QCOMPARE(list.rename(1, name), renamed);
    QCOMPARE(list.storedList(), (QStringList{"a0", (renamed ? name : QStringLiteral("b")) + "1"}));
}

// --- recoil ----------------------------------------------------------------------------------

void tst_PageRules::recoilDot_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<int>("y");
    // yOfDot() maps a share to pixels 0 to 64 and clamps shares outside 0 to 1.
    QTest::newRow("top") << 0.0 << 0;
    QTest::newRow("above top") << -0.8 << 0;
    QTest::newRow("bottom") << 1.0 << 64;
    QTest::newRow("below bottom") << 2.2 << 64;
    QTest::newRow("middle") << 0.5 << 32;
    // A share worth 32.9 pixels gives 32, so the pixel is truncated, not rounded up.
    QTest::newRow("just short of a step") << 32.9 / 64 << 32;
}

void tst_PageRules::recoilDot()
{
    QFETCH(double, share);
    QTEST(RecoilRules::yOfDot(share), "y");
    // QTEST reads the y column itself. y is fetched afterwards only for the round trip through
    // dotOfY().
    QFETCH(int, y);
    // Placing the dot for a value and reading it back gives the value.
    QCOMPARE(RecoilRules::yOfDot(RecoilRules::dotOfY(y)), y);
}

// The dialog's rate slider runs from pixel 3 over 86 pixels and puts its handle at
// floor(86 * ratio) + 4.
void tst_PageRules::recoilPeriodRoundTrip()
{
    // For each period above kMinPeriod, the handle pixel is computed the way the slider does.
    // Mapping handle - 3 back over the span must give the same period.
    const int span = 86;
    for (int period = RecoilRules::kMinPeriod + 1; period <= RecoilRules::kMaxPeriod; ++period) {
        const int handle = int(std::floor(span * RecoilRules::periodRatio(period))) + 4;
        QCOMPARE(RecoilRules::periodOfHandle(double(handle - 3) / span), period);
    }
    QCOMPARE(RecoilRules::periodText(10), QStringLiteral("10MS"));
    // A share of 0 gives 4, and a share far past the end gives 90.
    QCOMPARE(RecoilRules::periodOfHandle(0), 4);
    QCOMPARE(RecoilRules::periodOfHandle(2.5), 90);
}

void tst_PageRules::recoilSlotValues()
{
    // slotValues() takes the six fields of a gun entry and returns fields 5, 3 and 4 as numbers:
    // "30", "0" and "12" become 30, 0 and 12.
    QCOMPARE(RecoilRules::slotValues({"M416", "L-Click", "10", "0", "12", "30"}),
             (QVariantList{30, 0, 12}));
}

// A short or missing entry still gives a whole row; the picture stays the built-in gun's.
void tst_PageRules::recoilGunRowFillsGaps()
{
    // Only three fields are given. The period " 12 " comes back trimmed, and the missing fields
    // become "10" and "0".
    const QVariantMap renamed = RecoilRules::gunRow(3, {"Mine", "R-Click", " 12 "});
    QCOMPARE(renamed.value("gunName").toString(), QStringLiteral("Mine"));
    QCOMPARE(renamed.value("gunKey").toString(), QStringLiteral("R-Click"));
    QCOMPARE(renamed.value("gunPeriod").toString(), QStringLiteral("12"));
    QCOMPARE(renamed.value("gunY").toString(), QStringLiteral("10"));
    QCOMPARE(renamed.value("gunTimes").toString(), QStringLiteral("0"));
    QCOMPARE(renamed.value("gunImage").toString(), QStringLiteral("skin1/gun/SCAR-L.png"));
    // An empty entry for gun 5 still gets that built-in gun's name.
    QCOMPARE(RecoilRules::gunRow(5, {}).value("gunName").toString(), QStringLiteral("Thomson"));
}

void tst_PageRules::recoilSelectedGuns_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariantList>("guns");
    // Stored indices come as strings. A missing value or a non-list gives 0, 1, 2.
    QTest::newRow("stored") << QVariant(QStringList{"3", "4", "5"}) << QVariantList{3, 4, 5};
    QTest::newRow("missing") << QVariant() << QVariantList{0, 1, 2};
    // Out-of-range entries are replaced by their position's default: 9 becomes 1 and -1 becomes 2,
    // while 0 stays.
    QTest::newRow("out of range") << QVariant(QStringList{"0", "9", "-1"}) << QVariantList{0, 1, 2};
    // A short list keeps its entries and fills the rest with the position defaults, so {5} gives
    // 5, 1, 2.
    QTest::newRow("short") << QVariant(QStringList{"5"}) << QVariantList{5, 1, 2};
    QTest::newRow("not a list") << QVariant(QStringLiteral("x")) << QVariantList{0, 1, 2};
}

void tst_PageRules::recoilSelectedGuns()
{
    QFETCH(QVariant, stored);
    QTEST(RecoilRules::selectedGuns(stored), "guns");
}

// --- pointer settings ------------------------------------------------------------------------

void tst_PageRules::pointerStep_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("step");
    // stepOf() maps a slider pixel to a step from 0 to 10. Pixel 3 is step 0 and pixel 4 already
    // step 1.
    QTest::newRow("left end") << 3 << 0;
    QTest::newRow("first threshold") << 4 << 1;
    // 103 and 104 sit on either side of a threshold. Everything from the last band on, past the
    // right end too, stays at 10.
    QTest::newRow("just below a threshold") << 103 << 3;
    QTest::newRow("on a threshold") << 104 << 4;
    QTest::newRow("last band") << 305 << 10;
    QTest::newRow("right end") << 337 << 10;
    QTest::newRow("past right end") << 500 << 10;
}

void tst_PageRules::pointerStep()
{
    QFETCH(int, position);
    QTEST(PointerSteps::stepOf(position), "step");
}

void tst_PageRules::scrollValue_data()
{
    QTest::addColumn<bool>("oneScreen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // In one-screen mode the text is ignored and the value is 1000. Otherwise the text is clamped
    // to 1 to 100, and an empty field gives 1.
    QTest::newRow("one screen") << true << "5" << 1000;
    QTest::newRow("lines") << false << "7" << 7;
    QTest::newRow("empty field") << false << "" << 1;
    QTest::newRow("zero") << false << "0" << 1;
    QTest::newRow("too many") << false << "999" << 100;
}

void tst_PageRules::scrollValue()
{
    QFETCH(bool, oneScreen);
    QFETCH(QString, text);
    QTEST(PointerSteps::scrollValue(oneScreen, text), "value");
    // These checks do not use the row's data, so they repeat for every row.
    QCOMPARE(PointerSteps::isOneScreen(1000), true);
    QCOMPARE(PointerSteps::isOneScreen(100), false);
}

// A console main without GUI classes. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(tst_PageRules)
#include "tst_pagerules.moc"
