// SPDX-License-Identifier: GPL-3.0-or-later
#include "assignments.h"
#include "combocapture.h"
#include "keynames.h"

#include <QTest>

namespace {

// Turns a hex text into its byte values as ints from 0 to 255, the form the Assignments functions
// take; spaces in the text are skipped.
QVariantList entry(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    QVariantList list;
    for (char b : bytes)
        list << int(uchar(b));
    return list;
}

// The dialog's texts, each naming its slot, so a label shows which slot it came from.
QStringList slotTexts()
{
    // Sixty texts reach past the highest slot these tests use (t56), so every known code finds its
    // text.
    QStringList texts;
    for (int i = 0; i < 60; ++i)
        texts << QStringLiteral("t%1").arg(i);
    return texts;
}

// Each entry becomes its own nested QVariantList, so a matrix is a list of four-int lists.
QVariantList matrixWith(const QList<QByteArray> &entries)
{
    QVariantList matrix;
    for (const QByteArray &e : entries)
        matrix << QVariant(entry(e));
    return matrix;
}

} // namespace

class AssignmentsTest : public QObject
{
    Q_OBJECT

private slots:
    void label_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("expected");
        // For type-00 mouse codes the third byte picks the button, and the slot order does not
        // follow the code order: F0 gives t2, F2 gives t3, F1 gives t4.
        QTest::newRow("left") << QByteArray("0000F000") << "t2";
        QTest::newRow("middle") << QByteArray("0000F200") << "t3";
        QTest::newRow("right") << QByteArray("0000F100") << "t4";
        QTest::newRow("forward") << QByteArray("0000F400") << "t5";
        QTest::newRow("back") << QByteArray("0000F300") << "t6";
        QTest::newRow("double fire") << QByteArray("00F01E02") << "t7";
        // Any type-00 code that is not one of the five buttons reads as double fire, slot 7.
        QTest::newRow("other mouse code reads as double fire") << QByteArray("00000100") << "t7";
        // A fire key shows the key name for its usage byte (0x29 is Esc); a usage with no name
        // gives an empty label.
        QTest::newRow("fire key") << QByteArray("01290A00") << "Esc";
        QTest::newRow("fire key of unknown usage") << QByteArray("01740A00") << "";
        // Byte 1 is a modifier mask named in bit order, bytes 2 and 3 are keys. 0x83 sets bits 0,
        // 1 and 7, giving LCtrl, LShift and RWin; 0x11 sets bits 0 and 4, giving LCtrl and RCtrl.
        QTest::newRow("combination in bit order") << QByteArray("02830405") << "LCtrl+LShift+RWin+A+B";
        QTest::newRow("combination of modifiers only") << QByteArray("02110000") << "LCtrl+RCtrl";
        QTest::newRow("combination second key only") << QByteArray("02000007") << "D";
        // Media codes match on bytes 2 and 3 only, so 55 in byte 1 changes nothing.
        QTest::newRow("media ignores c1") << QByteArray("0355E900") << "t33";
        QTest::newRow("media first") << QByteArray("03008301") << "t27";
        QTest::newRow("media unknown") << QByteArray("03008302") << "";
        QTest::newRow("windows max") << QByteArray("06042C1B") << "t38";
        QTest::newRow("windows min") << QByteArray("06042C11") << "t39";
        QTest::newRow("windows run") << QByteArray("0600E315") << "t41";
        QTest::newRow("shortcut select all") << QByteArray("0700E004") << "t51";
        QTest::newRow("shortcut of windows code") << QByteArray("07009401") << "";
        // A macro entry shows the macro name passed in, not a slot text.
        QTest::newRow("macro") << QByteArray("04010200") << "my macro";
        QTest::newRow("dpi loop") << QByteArray("05000300") << "t24";
        QTest::newRow("sniper") << QByteArray("05000400") << "t56";
        QTest::newRow("dpi unknown") << QByteArray("05000500") << "";
        QTest::newRow("gun three") << QByteArray("08000300") << "t55";
        QTest::newRow("gun unknown") << QByteArray("08000000") << "";
        // Built-in FF entries have no label.
        QTest::newRow("built-in FF") << QByteArray("FF000100") << "";
    }
    void label()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, expected);
        QCOMPARE(Assignments::label(entry(code), slotTexts(), KeyNames::nameList(),
                                    QStringLiteral("my macro")),
                 expected);
    }

    void labelUsesTheGivenKeyNamesAndToleratesShortTables()
    {
        QStringList names = KeyNames::nameList();
        // Names line up with usageList by index, so replacing the name at the index of usage 0x04
        // changes how fire key 01 04 reads.
        names[KeyNames::usageList().indexOf(0x04)] = QStringLiteral("Ä");
        QCOMPARE(Assignments::label(entry("01040A00"), {}, names, {}), QStringLiteral("Ä"));
        // With a one-text table, slot 2 is out of range, and the label comes back empty rather
        // than failing.
        QCOMPARE(Assignments::label(entry("0000F000"), {QStringLiteral("only")}, names, {}), QString());
    }

    void everyChoiceLabelsItself()
    {
        const QStringList texts = slotTexts();
        // Each choice is a map holding a code list and the slot whose text names it. The loop
        // checks that label agrees with every choice of every group.
        const QList<QVariantList> groups{Assignments::mouseChoices(), Assignments::dpiChoices(),
                                         Assignments::gunChoices(), Assignments::mediaChoices(),
                                         Assignments::windowsChoices(), Assignments::shortcutChoices()};
        for (const QVariantList &group : groups) {
            for (const QVariant &c : group) {
                const QVariantMap choice = c.toMap();
                QCOMPARE(Assignments::label(choice[QStringLiteral("code")].toList(), texts, {}, {}),
                         texts.at(choice[QStringLiteral("slot")].toInt()));
            }
        }
    }

    // The dialog shows an entry as the one choice of one group; entries no group holds show none.
    void choiceOf_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("index");
        QTest::newRow("right") << QByteArray("0000F100") << "mouse" << 2;
        QTest::newRow("other mouse code is double fire") << QByteArray("00000100") << "mouse" << 5;
        QTest::newRow("sniper") << QByteArray("05000400") << "dpi" << 3;
        QTest::newRow("gun three") << QByteArray("08000300") << "gun" << 2;
        QTest::newRow("media ignores c1") << QByteArray("0355E900") << "media" << 6;
        QTest::newRow("windows min") << QByteArray("06042C11") << "windows" << 4;
        QTest::newRow("shortcut select all") << QByteArray("0700E004") << "shortcut" << 9;
        QTest::newRow("media unknown") << QByteArray("03008302") << "" << -1;
        QTest::newRow("shortcut of windows code") << QByteArray("07009401") << "" << -1;
        QTest::newRow("fire key") << QByteArray("01290A00") << "" << -1;
        QTest::newRow("macro") << QByteArray("04010200") << "" << -1;
        QTest::newRow("built-in FF") << QByteArray("FF000100") << "" << -1;
    }
    void choiceOf()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, group);
        QFETCH(int, index);
        const QList<QPair<QString, QVariantList>> groups{
            {"mouse", Assignments::mouseChoices()},   {"dpi", Assignments::dpiChoices()},
            {"gun", Assignments::gunChoices()},       {"media", Assignments::mediaChoices()},
            {"windows", Assignments::windowsChoices()}, {"shortcut", Assignments::shortcutChoices()}};
        // The entry must match its own group at the given index and give -1 in every other group;
        // an empty group name expects -1 everywhere.
        for (const auto &[name, choices] : groups)
            QCOMPARE(Assignments::choiceOf(choices, entry(code)), name == group ? index : -1);
    }

    void builtInMatrix()
    {
        QByteArray bytes;
        for (const QVariant &v : Assignments::flatten(Assignments::builtInMatrix()))
            bytes.append(char(v.toInt()));
        // The built-in matrix flattens to 64 bytes: eight entries for buttons, DPI and double
        // fire, six zero entries, then two FF entries.
        QCOMPARE(bytes.left(32).toHex(' '),
                 QByteArray::fromHex("0000F000 0000F100 0000F200 0000F400 0000F300 05000100 05000200 00F01E02")
                     .toHex(' '));
        QCOMPARE(bytes.mid(32, 24), QByteArray(24, '\0'));
        QCOMPARE(bytes.mid(56).toHex(' '), QByteArray::fromHex("FF000100 FF000200").toHex(' '));
    }

    void flattenKeepsLowBytesAndPadsMissingEntries()
    {
        // 0x104 keeps only its low byte 4. The three-value entry is padded with one 0, and the
        // missing 14 entries become zeros up to 64 values.
        QVariantList matrix{QVariant(QVariantList{0x104, 1, 2}), QVariant(QVariantList{5, 6, 7, 8})};
        const QVariantList flat = Assignments::flatten(matrix);
        QCOMPARE(flat.size(), 64);
        QCOMPARE(flat.mid(0, 8), (QVariantList{4, 1, 2, 0, 5, 6, 7, 8}));
        QCOMPARE(flat.mid(8), QVariantList(56, 0));
    }

    void storedEntryBecomesNumbers()
    {
        // As a settings file gives it back: texts.
        QCOMPARE(Assignments::entry({"4", "1", "2", "0"}), (QVariantList{4, 1, 2, 0}));
        // The text "0x1" reads as 0, not as hex, and a short list is padded with zeros to four
        // values.
        QCOMPARE(Assignments::entry({"255", "0x1"}), (QVariantList{255, 0, 0, 0}));
        // 0x1F0 keeps its low byte F0, and values past the fourth are dropped.
        QCOMPARE(Assignments::entry({0x1F0, 2, 3, 4, 5}), (QVariantList{0xF0, 2, 3, 4}));
        QCOMPARE(Assignments::entry({}), (QVariantList{0, 0, 0, 0}));
    }

    void isOnlyLeftButton_data()
    {
        QTest::addColumn<QVariantList>("matrix");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("expected");
        // isOnlyLeftButton is true only when the given position holds left click and no other
        // position does; -1 means nothing is highlighted.
        const QVariantList one = matrixWith({"0000F100", "0000F000", "05000100"});
        const QVariantList two = matrixWith({"0000F000", "0000F000", "05000100"});
        const QVariantList none = matrixWith({"0000F100", "0000F200"});
        QTest::newRow("the only left") << one << 1 << true;
        QTest::newRow("another position") << one << 0 << false;
        QTest::newRow("no highlight") << one << -1 << false;
        QTest::newRow("two lefts") << two << 0 << false;
        QTest::newRow("no left") << none << 0 << false;
        // Double fire at position 0 is not counted as a left click, so position 1 still holds the
        // only one.
        QTest::newRow("double fire is no left") << matrixWith({"00F01E02", "0000F000"}) << 1 << true;
    }
    void isOnlyLeftButton()
    {
        QFETCH(QVariantList, matrix);
        QFETCH(int, position);
        QFETCH(bool, expected);
        QCOMPARE(Assignments::isOnlyLeftButton(matrix, position), expected);
    }

    void fireKey_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("times");
        QTest::addColumn<QVariantList>("expected");
        // The rate text is read with an ms suffix in either case. Unreadable texts fall back to 10
        // ms and 0 times, and values past the ends clamp to 80 ms and 255 times.
        QTest::newRow("untouched") << "10ms" << "0" << QVariantList{1, 0x29, 10, 0};
        QTest::newRow("moved slider") << "45MS" << "7" << QVariantList{1, 0x29, 45, 7};
        QTest::newRow("garbled texts") << "fast" << "" << QVariantList{1, 0x29, 10, 0};
        QTest::newRow("out of range") << "200MS" << "999" << QVariantList{1, 0x29, 80, 255};
    }
    void fireKey()
    {
        QFETCH(QString, rate);
        QFETCH(QString, times);
        QFETCH(QVariantList, expected);
        QCOMPARE(Assignments::fireKey(0x29, rate, times), expected);
    }

    void rateTextFollowsTheHandle()
    {
        // Handle value h reads as h + 1 ms: 3 gives 4MS, 79 gives 80MS, and fireKey turns 33's
        // text back into 34.
        QCOMPARE(Assignments::rateText(3), QStringLiteral("4MS"));
        QCOMPARE(Assignments::rateText(79), QStringLiteral("80MS"));
        QCOMPARE(Assignments::fireKey(4, Assignments::rateText(33), "0").at(2).toInt(), 34);
    }

    void macroAndSameCode()
    {
        // macroSlot reads byte 2 of a type-04 entry (9 here) and gives -1 for any other type.
        QCOMPARE(Assignments::macro(2, 2), (QVariantList{4, 2, 2, 0}));
        QCOMPARE(Assignments::macroSlot(entry("04010900")), 9);
        QCOMPARE(Assignments::macroSlot(entry("05000100")), -1);
        // sameCode compares low bytes only, so 0x100 matches 0, while a differing last byte does
        // not match.
        QVERIFY(Assignments::sameCode(entry("0000F000"), QVariantList{0x100, 0, 0xF0, 0}));
        QVERIFY(!Assignments::sameCode(entry("0000F000"), entry("0000F001")));
    }

    void gunPeriods_data()
    {
        QTest::addColumn<QVariantList>("selected");
        QTest::addColumn<QVariantList>("expected");
        // Each selected index picks a gun, whose third field is read as its period after trimming
        // spaces: 0, 1 and 2 give 9, 20 and 33.
        QTest::newRow("in order") << QVariantList{0, 1, 2} << QVariantList{9, 20, 33};
        QTest::newRow("chosen guns") << QVariantList{5, 0, 3} << QVariantList{90, 9, 10};
        QTest::newRow("missing selection") << QVariantList{} << QVariantList{10, 10, 10};
        // Gun 7 lies past the six rows and gun 3's "bad" does not parse; both give 10, as does
        // each missing selection, so three periods always come back.
        QTest::newRow("gun out of table") << QVariantList{1, 7, 2} << QVariantList{20, 10, 33};
    }
    void gunPeriods()
    {
        QFETCH(QVariantList, selected);
        QFETCH(QVariantList, expected);
        QVariantList guns;
        const QStringList periods{"9", " 20", "33 ", "bad", "4", "90"};
        for (const QString &p : periods)
            guns << QVariant(QVariantList{"gun", "F", p, "0", "5", "0"});
        QCOMPARE(Assignments::gunPeriods(selected, guns), expected);
    }

    void comboCapture_data()
    {
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<QVariantList>("expected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reloaded");
        // 0xE0 and 0xE1 set mask bits 0 and 1, giving 3. A and B fill bytes 2 and 3, and the third
        // key D is dropped from both the entry and the text.
        QTest::newRow("two modifiers, three letters")
            << QList<int>{0xE0, 0xE1, 0x04, 0x05, 0x07} << QVariantList{2, 3, 4, 5}
            << "LCtrl + LShift + A + B" << "LCtrl+LShift+A+B";
        // The text keeps press order, while the reloaded label lists the modifiers by bit: 0xE4 is
        // bit 4 and 0xE7 is bit 7, 0x90 together.
        QTest::newRow("modifiers reload in bit order")
            << QList<int>{0xE7, 0x29, 0xE4} << QVariantList{2, 0x90, 0x29, 0}
            << "RWin + Esc + RCtrl" << "RCtrl+RWin+Esc";
        // Repeated presses of a held key are taken once each.
        QTest::newRow("held keys repeat") << QList<int>{0xE0, 0xE0, 0x04, 0x04, 0x04, 0x05}
                                          << QVariantList{2, 1, 4, 5} << "LCtrl + A + B" << "LCtrl+A+B";
        QTest::newRow("nothing") << QList<int>{} << QVariantList{2, 0, 0, 0} << "" << "";
    }
    void comboCapture()
    {
        QFETCH(QList<int>, presses);
        QFETCH(QVariantList, expected);
        QFETCH(QString, text);
        QFETCH(QString, reloaded);
        ComboCapture capture;
        // A key pressed before clear must not reach the new capture.
        capture.press(0x06, QStringLiteral("C"));  // left from an earlier capture
        capture.clear();
        for (int usage : presses)
            capture.press(usage, KeyNames::nameOf(usage));
        QCOMPARE(capture.entry(), expected);
        QCOMPARE(capture.text(), text);
        QCOMPARE(capture.isEmpty(), text.isEmpty());
        QCOMPARE(Assignments::label(capture.entry(), {}, KeyNames::nameList(), {}), reloaded);
    }
};

QTEST_GUILESS_MAIN(AssignmentsTest)
#include "tst_assignments.moc"
