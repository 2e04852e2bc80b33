// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver553.h"
#include "driver560.h"
#include "keymatrixencoder.h"

#include <QTest>

// Lets DeviceFamily be a QTest data column that QFETCH can read.
Q_DECLARE_METATYPE(DeviceFamily)

namespace {

// Every family other than F560 gets the 553 layout.
const KeyMatrixEncoder::Layout &layoutOf(DeviceFamily family)
{
    return family == DeviceFamily::F560 ? Driver560::kKeyLayout : Driver553::kKeyLayout;
}

// Each matrix position takes four bytes, starting at 4 * position.
QByteArray entryBytes(const KeyMatrix &m, int position)
{
    return QByteArray(reinterpret_cast<const char *>(m.data()) + 4 * position, 4);
}

// Factory entries whose bytes name their position, so carried-through bytes are recognisable.
KeyMatrix factoryMatrix()
{
    // Value-initialised, so any byte the loop does not set is zero.
    KeyMatrix m{};
    for (int p = 0; p < KeyMatrixEncoder::kPositions; ++p) {
        // Byte i of position p is 0x10 * (i + 1) + p, so position 9 reads 19 29 39 49.
        m[4 * p] = uchar(0x10 + p);
        m[4 * p + 1] = uchar(0x20 + p);
        m[4 * p + 2] = uchar(0x30 + p);
        m[4 * p + 3] = uchar(0x40 + p);
    }
    return m;
}

// Builds the flat list of four values per position that translate takes: the chosen position gets
// entry's bytes, and every other position gets 00 00 F0 00, which translates to the 01 00 f0 00
// seen at position 0 in the gun test.
QVariantList assignments(int position, const QByteArray &entry)
{
    QVariantList list;
    for (int p = 0; p < KeyMatrixEncoder::kPositions; ++p) {
        for (int i = 0; i < 4; ++i)
            list << (p == position ? int(uchar(entry.at(i))) : (i == 2 ? 0xF0 : 0));
    }
    return list;
}

} // namespace

class KeyMatrixEncoderTest : public QObject
{
    Q_OBJECT

private slots:
    // Byte 0 of an assignment decides how the rest is rewritten. Byte 3 settles double fire (02
    // gives type 0A, 01 stays 01). A macro slot is stored plus one (3 becomes 4), so slot 255
    // wraps to 0. Sniper differs per family, and the unknown type 09 passes unchanged.
    void deviceEntry_data()
    {
        QTest::addColumn<QByteArray>("assignment");
        QTest::addColumn<DeviceFamily>("family");
        QTest::addColumn<QByteArray>("expected");
        const auto F553 = DeviceFamily::F553;
        const auto F560 = DeviceFamily::F560;
        QTest::newRow("left button") << QByteArray::fromHex("0000F000") << F553 << QByteArray::fromHex("0100F000");
        QTest::newRow("double fire") << QByteArray::fromHex("00F01E02") << F560 << QByteArray::fromHex("0AF01E02");
        QTest::newRow("only c2 of double fire") << QByteArray::fromHex("00F01E01") << F553 << QByteArray::fromHex("01F01E01");
        QTest::newRow("fire key") << QByteArray::fromHex("01040A00") << F553 << QByteArray::fromHex("0A040A00");
        QTest::newRow("combination") << QByteArray::fromHex("02010600") << F553 << QByteArray::fromHex("00010600");
        QTest::newRow("windows function") << QByteArray::fromHex("06080800") << F560 << QByteArray::fromHex("00080800");
        QTest::newRow("shortcut") << QByteArray::fromHex("07010600") << F560 << QByteArray::fromHex("00010600");
        QTest::newRow("media") << QByteArray::fromHex("0300E900") << F553 << QByteArray::fromHex("0300E900");
        QTest::newRow("macro slot 3") << QByteArray::fromHex("04010300") << F553 << QByteArray::fromHex("09010400");
        QTest::newRow("macro slot 255 wraps") << QByteArray::fromHex("0400FF00") << F560 << QByteArray::fromHex("09000000");
        QTest::newRow("sniper 553") << QByteArray::fromHex("05000400") << F553 << QByteArray::fromHex("07000401");
        QTest::newRow("sniper 560") << QByteArray::fromHex("05000400") << F560 << QByteArray::fromHex("0B000101");
        QTest::newRow("dpi+ 553") << QByteArray::fromHex("05000100") << F553 << QByteArray::fromHex("07000100");
        QTest::newRow("dpi+ 560") << QByteArray::fromHex("05000100") << F560 << QByteArray::fromHex("07000100");
        QTest::newRow("gun") << QByteArray::fromHex("08000200") << F553 << QByteArray::fromHex("08000200");
        QTest::newRow("built-in FF") << QByteArray::fromHex("FF000100") << F560 << QByteArray::fromHex("04000100");
        QTest::newRow("unknown passes") << QByteArray::fromHex("09112233") << F553 << QByteArray::fromHex("09112233");
    }
    // Position 7 carries the tested assignment, and every other position holds the filler.
    void deviceEntry()
    {
        QFETCH(QByteArray, assignment);
        QFETCH(DeviceFamily, family);
        QFETCH(QByteArray, expected);
        const KeyMatrix m = KeyMatrixEncoder::translate(assignments(7, assignment), layoutOf(family));
        QCOMPARE(entryBytes(m, 7).toHex(' '), expected.toHex(' '));
    }

    // Position 0 reads 04 01 03 00 after the cut, hence 09 01 04 00. Position 1 lacks its last
    // value, which reads as 0. Position 2 has no values at all, yet its type 0 still becomes 01.
    void translateKeepsLowBytesAndFillsMissingValues()
    {
        // 0x104 is a macro (0x04) once cut to 8 bits; the list ends inside position 1.
        const QVariantList list{0x104, 0x101, 0x203, 0, 0, 0, 0xF0};
        const KeyMatrix m = KeyMatrixEncoder::translate(list, Driver553::kKeyLayout);
        QCOMPARE(entryBytes(m, 0).toHex(' '), QByteArray("09 01 04 00"));
        QCOMPARE(entryBytes(m, 1).toHex(' '), QByteArray("01 00 f0 00"));
        QCOMPARE(entryBytes(m, 2).toHex(' '), QByteArray("01 00 00 00"));
    }

    // fromEntries copies factory bytes without translation (04 stays 04) but cuts them to 8 bits
    // (0x101 becomes 01); an entry with fewer than four values, such as {1, 2}, zeroes the whole
    // position, as empty and absent entries do.
    void factoryEntriesAbsentOrShortAreZero()
    {
        QList<QVariantList> entries{{4, 0, 1, 0}, {1, 2}, {}, {0x101, 0, 0xF1, 0}};
        const KeyMatrix m = KeyMatrixEncoder::fromEntries(entries);
        QCOMPARE(entryBytes(m, 0).toHex(' '), QByteArray("04 00 01 00"));
        QCOMPARE(entryBytes(m, 1).toHex(' '), QByteArray("00 00 00 00"));
        QCOMPARE(entryBytes(m, 3).toHex(' '), QByteArray("01 00 f1 00"));
        QCOMPARE(entryBytes(m, 15).toHex(' '), QByteArray("00 00 00 00"));
    }

    // A sniper assignment translates to 0B on the 560 and does not count as a gun, while a type 08
    // entry at the last position, 15, is found.
    void gunEntryDetection()
    {
        QVERIFY(!KeyMatrixEncoder::hasGunEntry(KeyMatrixEncoder::translate(assignments(5, QByteArray::fromHex("05000400")), Driver560::kKeyLayout)));
        QVERIFY(KeyMatrixEncoder::hasGunEntry(KeyMatrixEncoder::translate(assignments(15, QByteArray::fromHex("08000100")), Driver553::kKeyLayout)));
    }

    // Position 5 of matrices 1 ... 4 for one, two and three guns; "xx" bytes come from the factory.
    void gunMatrices_data()
    {
        QTest::addColumn<DeviceFamily>("family");
        QTest::addColumn<int>("guns");
        QTest::addColumn<QStringList>("position5");
        QTest::addColumn<int>("mask");  // -1: image 0 untouched
        const auto F553 = DeviceFamily::F553;
        const auto F560 = DeviceFamily::F560;
        // On the 553 each gun puts its number (1, 2, 3) in byte 3 of its own matrix, and matrices
        // past the gun count get 00; with four guns byte 3 keeps the assignment's 09 in matrix 1
        // and the factory's 45 elsewhere.
        QTest::newRow("553 one") << F553 << 1 << QStringList{"08 00 01 01", "08 00 01 00", "08 00 01 00", "08 00 01 00"} << -1;
        QTest::newRow("553 two") << F553 << 2 << QStringList{"08 00 01 01", "08 00 01 02", "08 00 01 00", "08 00 01 00"} << -1;
        QTest::newRow("553 three") << F553 << 3 << QStringList{"08 00 01 01", "08 00 01 02", "08 00 01 03", "08 00 01 00"} << -1;
        QTest::newRow("553 four keeps e3") << F553 << 4 << QStringList{"08 00 01 09", "08 00 01 45", "08 00 01 45", "08 00 01 45"} << -1;
        // On the 560 byte 1 keeps 07 in matrix 1 and takes the factory's 25 elsewhere, and
        // matrices within the gun count get 03 in byte 2; the image 0 mask grows by one bit per
        // gun (0x07, 0x0F, 0x1F), and four guns leave image 0 untouched.
        QTest::newRow("560 one") << F560 << 1 << QStringList{"08 07 01 09", "08 25 00 45", "08 25 00 45", "08 25 00 45"} << 0x07;
        QTest::newRow("560 two") << F560 << 2 << QStringList{"08 07 01 09", "08 25 03 45", "08 25 00 45", "08 25 00 45"} << 0x0F;
        QTest::newRow("560 three") << F560 << 3 << QStringList{"08 07 01 09", "08 25 03 45", "08 25 03 45", "08 25 00 45"} << 0x1F;
        QTest::newRow("560 four") << F560 << 4 << QStringList{"08 07 04 09", "08 25 35 45", "08 25 35 45", "08 25 35 45"} << -1;
    }
    void gunMatrices()
    {
        QFETCH(DeviceFamily, family);
        QFETCH(int, guns);
        QFETCH(QStringList, position5);
        QFETCH(int, mask);
        // Byte 2 of the gun assignment is the gun count, taken from the row.
        QByteArray gun = QByteArray::fromHex("08070009");
        gun[2] = char(guns);
        const KeyMatrix m1 = KeyMatrixEncoder::translate(assignments(5, gun), layoutOf(family));
        // {300, 3, 255} are the periods of guns 1 to 3; 300 is 0x12C, so button 1 in matrix 2 gets
        // 2c.
        const auto g = KeyMatrixEncoder::buildGunMatrices(m1, factoryMatrix(), layoutOf(family), {300, 3, 255});
        for (int m = 0; m < 4; ++m)
            QCOMPARE(QString::fromLatin1(entryBytes(g.matrices[m], 5).toHex(' ').toUpper()), position5.at(m).toUpper());
        QCOMPARE(g.image0Mask ? int(*g.image0Mask) : -1, mask);

        // Button 1 of matrices 2 ... 4 fires with its gun's period (low 8 bits); matrix 1 keeps it.
        QCOMPARE(entryBytes(g.matrices[0], 0).toHex(' '), QByteArray("01 00 f0 00"));
        // Byte 1 counts the gun from 0, so matrices 2 to 4 get 00, 01 and 02.
        QCOMPARE(entryBytes(g.matrices[1], 0).toHex(' '), QByteArray("0b 00 2c 00"));
        QCOMPARE(entryBytes(g.matrices[2], 0).toHex(' '), QByteArray("0b 01 03 00"));
        QCOMPARE(entryBytes(g.matrices[3], 0).toHex(' '), QByteArray("0b 02 ff 00"));
        // Positions without a gun carry the factory entries in matrices 2 ... 4.
        QCOMPARE(entryBytes(g.matrices[2], 9), entryBytes(factoryMatrix(), 9));
        QCOMPARE(entryBytes(g.matrices[3], 15), entryBytes(factoryMatrix(), 15));
    }
};

QTEST_APPLESS_MAIN(KeyMatrixEncoderTest)
#include "tst_keymatrixencoder.moc"
