// SPDX-License-Identifier: GPL-3.0-or-later
#include "cipher.h"

#include <QRandomGenerator>
#include <QTest>

class CipherTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows agree with a checksum of 0xFF minus the low byte of the seven-byte sum: 01+08 =
    // 0x09 gives 0xF6, 0x0B+0x02 = 0x0D gives 0xF2, and FF+FF+02 = 0x200 keeps only 0x00, so it
    // gives 0xFF just as the all-zero block does.
    void checksum_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("expected");
        QTest::newRow("report rate") << QByteArray::fromHex("01080000000000") << 0xF6;
        QTest::newRow("dpi stage 2") << QByteArray::fromHex("0B020000000000") << 0xF2;
        QTest::newRow("all zero") << QByteArray(7, '\0') << 0xFF;
        QTest::newRow("sum wraps") << QByteArray::fromHex("FFFF0200000000") << 0xFF;
    }
    void checksum()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, expected);
        QCOMPARE(int(Cipher::checksum(reinterpret_cast<const uchar *>(block.constData()))), expected);
    }

    // A reply answers its command when all eight bytes came, byte 0 echoes the code and byte 7 is
    // the checksum of the rest.
    void replyAnswersItsCommand_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("answers");
        // 0x83+1+2+3+4 = 0x8D, and 0xFF-0x8D = 0x72, so this reply is well formed and echoes 0x83.
        QTest::newRow("key options") << QByteArray::fromHex("8301020304000072") << 0x83 << true;
        QTest::newRow("echoed setter") << QByteArray::fromHex("01080000000000F6") << 0x01 << true;
        QTest::newRow("bad checksum") << QByteArray::fromHex("8301020304000073") << 0x83 << false;
        // Byte 0 no longer echoes 0x83, and the seven bytes sum to 0x66C, whose checksum 0x93
        // differs from 0x8D.
        QTest::newRow("every bit inverted") << QByteArray::fromHex("7CFEFDFCFBFFFF8D") << 0x83 << false;
        // The checksum is right (0xFF-0x8C = 0x73), so only the echoed code 0x8B rules it out.
        QTest::newRow("another command's reply") << QByteArray::fromHex("8B01000000000073") << 0x83 << false;
        QTest::newRow("short") << QByteArray::fromHex("83010203040000") << 0x83 << false;
    }
    void replyAnswersItsCommand()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, code);
        QFETCH(bool, answers);
        // The buffer is padded so the call can read eight bytes, while the true length is passed
        // separately, so the seven-byte row can only fail on its length.
        QByteArray buffer = reply.leftJustified(8, '\0');
        QCOMPARE(Cipher::replyAnswers(reinterpret_cast<const uchar *>(buffer.constData()), int(reply.size()), uchar(code)),
                 answers);
    }

    void scrambleRoundTripsEveryBlock()
    {
        const uchar codes[][8] = {{0, '5', 'A', '3', 'C', '9', '1', 0}, {0}, {0xAA, 1, 2, 3, 4, 5, 6, 0x55}};
        // A fixed seed makes any failing block come back on the next run.
        QRandomGenerator random(880);
        for (const uchar *code : codes) {
            for (int n = 0; n < 20000; ++n) {
                uchar block[8];
                for (uchar &b : block)
                    b = uchar(random.bounded(256));
                uchar copy[8];
                std::copy(block, block + 8, copy);
                // Scrambling works in place, so the untouched original is kept for the comparison.
                Cipher::scramble(copy, code);
                Cipher::unscramble(copy, code);
                QVERIFY(std::equal(block, block + 8, copy));
            }
        }
    }

    // A fixed vector pins the scrambling steps: exchanges, secrecy XOR on bytes 1-6, 3-bit rotation
    // of the big-endian value, then the nibble-swapped key "TaLpmOrs" added byte by byte.
    void scrambleKnownBlock()
    {
        // This is the report-rate block with its checksum 0xF6, as in the first checksum row.
        uchar block[8] = {0x01, 0x08, 0, 0, 0, 0, 0, 0xF6};
        const uchar zero[8] = {};
        Cipher::scramble(block, zero);
        // Exchanged: 00 00 F6 00 08 01 00 00; rotated left 3: 00 07 B0 00 40 08 00 00;
        // key nibble-swapped: 45 16 C4 07 D6 F4 27 37.
        const uchar expected[8] = {0x45, 0x1D, 0x74, 0x07, 0x16, 0xFC, 0x27, 0x37};
        // Byte 1 shows the key addition wraps per byte with no carry: 0x07+0x16 = 0x1D even though
        // byte 2, 0xB0+0xC4 = 0x174, keeps only 0x74.
        QCOMPARE(QByteArray(reinterpret_cast<char *>(block), 8), QByteArray(reinterpret_cast<const char *>(expected), 8));
    }

    void zeroSecrecyCodeLeavesTheXorStepOut()
    {
        uchar withCode[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        uchar withoutCode[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const uchar zero[8] = {};
        // Only byte 1 is set, which is enough to change the output, so bytes 1-6 take part in the
        // XOR step.
        const uchar code[8] = {0, 1, 0, 0, 0, 0, 0, 0};
        Cipher::scramble(withoutCode, zero);
        Cipher::scramble(withCode, code);
        QVERIFY(!std::equal(withCode, withCode + 8, withoutCode));
        // Bytes 0 and 7 of the secrecy code never take part.
        uchar outer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const uchar outerCode[8] = {0xFF, 0, 0, 0, 0, 0, 0, 0xFF};
        Cipher::scramble(outer, outerCode);
        QVERIFY(std::equal(outer, outer + 8, withoutCode));
    }
};

QTEST_GUILESS_MAIN(CipherTest)
#include "tst_cipher.moc"
