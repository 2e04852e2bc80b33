// SPDX-License-Identifier: GPL-3.0-or-later
#include "keynames.h"
#include "keynametable.h"
#include "macroencoder.h"

#include <QTest>

namespace {
// Turns the encoder's QVariantList into plain ints so QCOMPARE can match it against the row.
QList<int> ints(const QVariantList &list)
{
    QList<int> out;
    for (const QVariant &v : list)
        out << v.toInt();
    return out;
}
} // namespace

class MacroEncoderTest : public QObject
{
    Q_OBJECT

private slots:
    // Events are "type,value": 1 is key down, 2 key up, 3 and 4 button down and up, 0 a delay in
    // ms. Output starts with the repeat count as two big-endian bytes. Each event then gets a
    // delay byte and a usage, with 0x80 marking a release and 1 standing for no delay, and 0 0
    // follows the last event.
    void encode_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QList<int>>("bytes");
        QTest::newRow("A, 120 ms, A") << QStringList{"1,A", "0,120", "2,A"} << 1
                                      << QList<int>{0, 1, 12, 0x04, 0x81, 0x04, 0, 0};
        QTest::newRow("no recorded delay") << QStringList{"1,A", "2,A"} << 1 << QList<int>{0, 1, 1, 0x04, 0x81, 0x04, 0, 0};
        // A delay too long for one byte sets the event's delay byte to 0 and adds four bytes: 0,
        // unit, count high, count low. Unit 1 counts 20 ms, so 2000 ms is 100.
        QTest::newRow("2000 ms") << QStringList{"1,B", "0,2000", "2,B"} << 1
                                 << QList<int>{0, 1, 0, 0x05, 0, 1, 0, 100, 0x81, 0x05, 0, 0};
        QTest::newRow("long after release") << QStringList{"2,B", "0,2000", "1,B"} << 1
                                            << QList<int>{0, 1, 0x80, 0x05, 0, 1, 0, 100, 0x01, 0x05, 0, 0};
        // Consecutive delays are summed first: 600 + 700 = 1300 ms, which is 65 units of 20.
        QTest::newRow("delays add up") << QStringList{"1,C", "0,600", "0,700", "2,C"} << 1
                                       << QList<int>{0, 1, 0, 0x06, 0, 1, 0, 65, 0x81, 0x06, 0, 0};
        // In tens of ms a short delay reaches 126 (1260 ms); 1270 ms goes long and truncates to 63
        // units of 20.
        QTest::newRow("126 units stay short") << QStringList{"1,C", "0,1260", "2,C"} << 1
                                              << QList<int>{0, 1, 126, 0x06, 0x81, 0x06, 0, 0};
        QTest::newRow("127 units go long") << QStringList{"1,C", "0,1270", "2,C"} << 1
                                           << QList<int>{0, 1, 0, 0x06, 0, 1, 0, 63, 0x81, 0x06, 0, 0};
        // Larger delays move to unit 2 (0x4E20 = 20000 counts of 50 ms for 1000000 ms) or unit 3
        // (0x7530 = 30000 counts of 100 ms).
        QTest::newRow("unit 50 ms") << QStringList{"1,D", "0,1000000", "2,D"} << 1
                                    << QList<int>{0, 1, 0, 0x07, 0, 2, 0x4E, 0x20, 0x81, 0x07, 0, 0};
        QTest::newRow("unit 100 ms") << QStringList{"1,D", "0,3000000", "2,D"} << 1
                                     << QList<int>{0, 1, 0, 0x07, 0, 3, 0x75, 0x30, 0x81, 0x07, 0, 0};
        QTest::newRow("no unit, count capped") << QStringList{"1,D", "0,6000000", "2,D"} << 1
                                               << QList<int>{0, 1, 0, 0x07, 0xFF, 0xFF, 0x81, 0x07, 0, 0};
        QTest::newRow("5 ms is not a long delay") << QStringList{"1,E", "0,5", "2,E"} << 1
                                                  << QList<int>{0, 1, 1, 0x08, 0x81, 0x08, 0, 0};
        // 19 + 19 = 38 ms truncates to 3, so truncation comes after summing; 5 ms truncates to 0
        // and is written as 1.
        QTest::newRow("odd ms truncate") << QStringList{"1,E", "0,19", "0,19", "2,E"} << 1
                                         << QList<int>{0, 1, 3, 0x08, 0x81, 0x08, 0, 0};
        // Delays before the first event and after the last are dropped; the inner 30 ms gives 3.
        QTest::newRow("edge delays dropped") << QStringList{"0,50", "1,F", "0,30", "2,F", "0,900"} << 2
                                             << QList<int>{0, 2, 3, 0x09, 0x81, 0x09, 0, 0};
        QTest::newRow("mouse buttons") << QStringList{"3,MS-L", "0,50", "4,MS-L", "3,MS-B5"} << 1
                                       << QList<int>{0, 1, 5, 0xF0, 0x81, 0xF0, 1, 0xF4, 0, 0};
        QTest::newRow("unknown name") << QStringList{"1,NoSuchKey"} << 1 << QList<int>{0, 1, 1, 0, 0, 0};
        QTest::newRow("single press") << QStringList{"1,Z"} << 1 << QList<int>{0, 1, 1, 0x1D, 0, 0};
        // Without key events only the repeat count remains, with no 0 0: 300 is 0x012C, giving 1,
        // 44.
        QTest::newRow("only delays") << QStringList{"0,50", "0,70"} << 300 << QList<int>{1, 44};
        QTest::newRow("empty") << QStringList{} << 65535 << QList<int>{0xFF, 0xFF};
        // Only the first comma separates, so the value "," names its key, usage 0x36.
        QTest::newRow("comma key") << QStringList{"1,,", "2,,"} << 1 << QList<int>{0, 1, 1, 0x36, 0x81, 0x36, 0, 0};
    }
    void encode()
    {
        QFETCH(QStringList, events);
        QFETCH(int, repeat);
        QFETCH(QList<int>, bytes);
        KeyNameTable names;
        QCOMPARE(ints(MacroEncoder::encode(events, repeat, names)), bytes);
    }

    void namesOfTheCurrentLanguage()
    {
        KeyNameTable names;
        QStringList french = KeyNames::nameList();
        // Table positions follow usage order, so position 0 is usage 0x04 and position 16 is 0x14;
        // swapping A and Q makes "A" encode 0x14.
        french[0] = QStringLiteral("Q");  // usage 0x04 now shows as Q
        french[16] = QStringLiteral("A");  // usage 0x14 now shows as A
        names.setNames(french);
        QCOMPARE(ints(MacroEncoder::encode({"1,A", "2,Q"}, 1, names)), (QList<int>{0, 1, 1, 0x14, 0x81, 0x04, 0, 0}));
    }

    void shortLanguageTableKeepsEnglishNames()
    {
        KeyNameTable names;
        // A table shorter than 133 names replaces only its first positions and warns once.
        QTest::ignoreMessage(QtWarningMsg, "key-name table of 1 names, expected 133 - the missing positions keep their English names");
        names.setNames({QStringLiteral("\u00C4")});
        // Ä takes position 0 and encodes 0x04, Esc keeps its English name 0x29, and "A", whose
        // position was replaced, now encodes 0.
        QCOMPARE(ints(MacroEncoder::encode({"1,\u00C4", "2,Esc", "1,A"}, 1, names)), (QList<int>{0, 1, 1, 0x04, 0x81, 0x29, 1, 0, 0, 0}));
    }

    // The length is 2 for the repeat count, 2 per key event, 2 for the closing 0 0 once any event
    // exists, and 4 more per long delay; short delays add nothing because they sit in an event's
    // delay byte.
    void encodedLength()
    {
        QCOMPARE(MacroEncoder::encodedLength({}), 2);
        QCOMPARE(MacroEncoder::encodedLength({"1,A", "0,10", "2,A", "1,B", "2,B"}), 2 * 4 + 4);
        QCOMPARE(MacroEncoder::encodedLength({"1,A", "0,5000", "2,A"}), 2 * 2 + 4 + 4);
    }

    void deviceBlock()
    {
        const auto example = MacroEncoder::deviceBlock({0, 1, 12, 0x04, 0x81, 0x04, 0, 0});
        QVERIFY(example);
        // deviceBlock pads the encoded bytes with zeros up to 128.
        QByteArray expected = QByteArray::fromHex("00010C0481040000") + QByteArray(120, '\0');
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(example->data()), 128), expected);

        const auto empty = MacroEncoder::deviceBlock({});
        QVERIFY(empty);
        QVERIFY(*empty == (std::array<uchar, 128>{}));

        QVariantList full;
        for (int i = 0; i < 128; ++i)
            full << 256 + i;
        const auto wrapped = MacroEncoder::deviceBlock(full);
        QVERIFY(wrapped);
        QCOMPARE(int((*wrapped)[0]), 0);
        QCOMPARE(int((*wrapped)[127]), 127);

        // A 129th value no longer fits the block and yields an empty optional.
        full << 0;
        QVERIFY(!MacroEncoder::deviceBlock(full));
    }
};

QTEST_APPLESS_MAIN(MacroEncoderTest)
#include "tst_macroencoder.moc"
