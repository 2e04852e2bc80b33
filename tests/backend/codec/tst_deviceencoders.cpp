// SPDX-License-Identifier: GPL-3.0-or-later
#include "dpiencoder.h"
#include "lightingencoder.h"
#include "profileimages.h"

#include <QSet>
#include <QTest>

// Checks the DPI, lighting and profile-image encoders by their outputs alone; no device is
// involved.
class DeviceEncodersTest : public QObject
{
    Q_OBJECT

private slots:
    void dpiCode_data()
    {
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("highBit");
        QTest::newRow("4090 5000") << "4090" << 5000 << 0x31 << false;
        QTest::newRow("4090 5200") << "4090" << 5200 << 0x5A << false;
        QTest::newRow("4090 6000") << "4090" << 6000 << 0x5E << false;
        // Sensor names outside the tables, here "PMW9" and the empty string, get the 4090 codes:
        // 400 gives 3, and 5200 gives 0x5A as in the 4090 row.
        QTest::newRow("unknown as 4090 low") << "PMW9" << 400 << 3 << false;
        QTest::newRow("unknown as 4090 high") << "" << 5200 << 0x5A << false;
        // For the 3360 the rows fit code = value / 100 - 1, so 400 gives 3 and 12000 gives 119.
        QTest::newRow("3360 400") << "3360" << 400 << 3 << false;
        QTest::newRow("3360 12000") << "3360" << 12000 << 119 << false;
        // For the 3389, values of 12800 and up set the stage's high bit and count again from 0 in
        // steps of 50, so (16000 - 12800) / 50 = 64; 12799 stays below that with 255 and no high
        // bit.
        QTest::newRow("3389 16000") << "3389" << 16000 << 64 << true;
        QTest::newRow("3389 12800") << "3389" << 12800 << 0 << true;
        QTest::newRow("3389 12799") << "3389" << 12799 << 255 << false;
        // For the 3050, 250 to 2000 go in steps of 250 (250 gives 1, 2000 gives 8), 2001 to 4000
        // use a second range from 0x45, and 4001 is out of range with code 0.
        QTest::newRow("3050 250") << "3050" << 250 << 0x01 << false;
        QTest::newRow("3050 251") << "3050" << 251 << 0x02 << false;
        QTest::newRow("3050 2000") << "3050" << 2000 << 0x08 << false;
        QTest::newRow("3050 2001") << "3050" << 2001 << 0x45 << false;
        QTest::newRow("3050 4000") << "3050" << 4000 << 0x48 << false;
        QTest::newRow("3050 4001") << "3050" << 4001 << 0 << false;
    }
    // The other stages hold 400, which sets no high bit on any sensor in the rows, so highBits can
    // only come from stage 6.
    void dpiCode()
    {
        QFETCH(QString, sensor);
        QFETCH(int, value);
        QFETCH(int, code);
        QFETCH(bool, highBit);
        // The value sits in stage 6, so its high bit is bit 5.
        const QVariantList values{400, 400, 400, 400, 400, value, 400, 400, 99999};
        const DpiEncoder::Codes c = DpiEncoder::encode(sensor, values);
        QCOMPARE(int(c.codes[5]), code);
        QCOMPARE(int(c.highBits), highBit ? 0x20 : 0);
    }

    void stagesBeyondTheCount()
    {
        // Codes 1 to 8 make every overwritten stage visible.
        const std::array<uchar, 8> codes{1, 2, 3, 4, 5, 6, 7, 8};
        const auto four = DpiEncoder::disableBeyond(codes, 4);
        // With a count of 4, stages 5 to 8 become 0x80 and the first four keep their codes.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(four.data()), 8).toHex(' '), QByteArray("01 02 03 04 80 80 80 80"));
        QVERIFY(DpiEncoder::disableBeyond(codes, 8) == codes);
        // A negative count disables every stage, so even the first becomes 0x80.
        QCOMPARE(int(DpiEncoder::disableBeyond(codes, -1)[0]), 0x80);
        // stageMask sets one low bit per stage and clamps the count to 0 ... 8: 3 gives 0x07, 0 or
        // less gives 0, and 8 or more gives 0xFF.
        QCOMPARE(int(DpiEncoder::stageMask(3)), 0x07);
        QCOMPARE(int(DpiEncoder::stageMask(0)), 0);
        QCOMPARE(int(DpiEncoder::stageMask(-2)), 0);
        QCOMPARE(int(DpiEncoder::stageMask(8)), 0xFF);
        QCOMPARE(int(DpiEncoder::stageMask(12)), 0xFF);
    }

    // Each row's expected list holds mode, level and third, in the order the encoder returns them.
    void lighting_data()
    {
        QTest::addColumn<bool>("colourful");
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<QList<int>>("expected");
        // For the effects that carry a level, RGB brightness 1 ... 4 becomes 64, 128, 192 or 255,
        // while breath and gliding leave the level at 0; effect numbers map to other mode numbers,
        // so effect 1 gives mode 3 and effect 4 gives mode 2.
        QTest::newRow("rgb vertical flipping") << true << 8 << 2 << 4 << QList<int>{8, 255, 15};
        QTest::newRow("rgb static dark") << true << 0 << 3 << 0 << QList<int>{1, 0, 0};
        QTest::newRow("rgb static 25%") << true << 0 << 0 << 1 << QList<int>{1, 64, 0};
        QTest::newRow("rgb breath") << true << 1 << 4 << 4 << QList<int>{3, 0, 1};
        QTest::newRow("rgb neon") << true << 2 << 0 << 0 << QList<int>{4, 0, 10};
        QTest::newRow("rgb off") << true << 3 << 2 << 2 << QList<int>{0, 0, 0};
        QTest::newRow("rgb twinkling") << true << 4 << 2 << 3 << QList<int>{2, 192, 0};
        QTest::newRow("rgb wave") << true << 5 << 1 << 2 << QList<int>{5, 128, 7};
        QTest::newRow("rgb gliding") << true << 6 << 1 << 2 << QList<int>{6, 0, 0};
        QTest::newRow("rgb finger moving") << true << 7 << 1 << 2 << QList<int>{7, 128, 0};
        QTest::newRow("rgb yo-yo") << true << 9 << 3 << 4 << QList<int>{9, 255, 7};
        QTest::newRow("rgb spotlight") << true << 10 << 4 << 1 << QList<int>{10, 64, 20};
        // Speed 5 and brightness 5 are out of range: the mode stays 10 but level and third drop to
        // 0, whereas an unknown effect zeroes all three.
        QTest::newRow("rgb speed out of range") << true << 10 << 5 << 5 << QList<int>{10, 0, 0};
        QTest::newRow("rgb unknown effect") << true << 11 << 1 << 1 << QList<int>{0, 0, 0};
        // In single-colour mode brightness 4 gives level 10 and the out-of-range 5 gives 0; effect
        // 4 reuses breath's mode 2 and differs only in third, 3 instead of 1.
        QTest::newRow("single static") << false << 0 << 0 << 4 << QList<int>{1, 10, 1};
        QTest::newRow("single static bad") << false << 0 << 0 << 5 << QList<int>{1, 0, 1};
        QTest::newRow("single breath") << false << 1 << 2 << 0 << QList<int>{2, 3, 1};
        QTest::newRow("single neon") << false << 2 << 1 << 0 << QList<int>{3, 24, 1};
        QTest::newRow("single off") << false << 3 << 1 << 1 << QList<int>{0, 0, 0};
        QTest::newRow("single breath loop") << false << 4 << 2 << 0 << QList<int>{2, 3, 3};
    }
    void lighting()
    {
        QFETCH(bool, colourful);
        QFETCH(int, effect);
        QFETCH(int, speed);
        QFETCH(int, brightness);
        QFETCH(QList<int>, expected);
        const LightingEncoder::Values v = colourful ? LightingEncoder::rgb(effect, speed, brightness)
                                                    : LightingEncoder::singleColour(effect, speed, brightness);
        QCOMPARE((QList<int>{v.mode, v.level, v.third}), expected);
    }

    void profileImagesTouchOnlyTheirBytes()
    {
        ProfileImages images;
        // Filling with 0xEE makes any write of a different value, zero included, show up in the
        // comparison below.
        for (int n = 0; n < ProfileImages::kImages; ++n)
            images.image(n).fill(0xEE);
        const ProfileImages before = images;

        DpiEncoder::Codes codes;
        codes.codes = {1, 2, 3, 4, 5, 6, 7, 8};
        codes.highBits = 0x30;
        images.setDpi(codes, 0x07, true);
        images.setLighting({8, 255, 15});
        images.setColours({}, true);
        images.setMatrixMask(0x0F);
        images.setRecoil(2, 10, 3, 5);

        // One set per image collects the index of each byte that now differs from before.
        QSet<int> changed[ProfileImages::kImages];
        for (int n = 0; n < ProfileImages::kImages; ++n) {
            for (int b = 0; b < ProfileImages::kImageSize; ++b) {
                if (images.image(n)[b] != before.image(n)[b])
                    changed[n] << b;
            }
        }
        // Bytes 71 ... 73 and 82 ... 100 change the same way in images 1 to 4, while image 0 gets
        // only byte 2 and the 24 bytes from 24.
        QSet<int> profileBytes{71, 72, 73, 82, 83, 100};
        for (int b = 84; b < 100; ++b)
            profileBytes << b;
        QSet<int> image0{2};
        for (int b = 24; b < 48; ++b)
            image0 << b;
        QCOMPARE(changed[0], image0);
        QCOMPARE(changed[1], profileBytes);
        QCOMPARE(changed[2], profileBytes);
        // Image 3 alone also takes byte 65 and bytes 78 ... 81; the last three of those hold
        // setRecoil's last three arguments 10, 3 and 5, after an f0.
        QCOMPARE(changed[3], profileBytes + QSet<int>({65, 78, 79, 80, 81}));
        QCOMPARE(changed[4], profileBytes);
        const ProfileImages::Image &image3 = images.image(3);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(image3.data()) + 78, 4).toHex(' '), QByteArray("f0 0a 03 05"));
        QCOMPARE(int(image3[65]), 0xEA);
        // From byte 82 on: the high bits 0x30 twice (82, 83), the eight codes at 84 ... 91 and
        // again at 92 ... 99, then the stage mask 0x07 at 100.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(image3.data()) + 82, 19).toHex(),
                 QByteArray("30300102030405060708010203040506070807"));
        QCOMPARE(int(image3[100]), 0x07);

        // Single-colour mice keep their colours in image 1, from byte 104; without high bits 82/83 stay.
        ProfileImages single;
        // All colours are 0x11, so the written range 104 ... 127 stands out against the zero bytes
        // around it.
        std::array<uchar, 24> colours{};
        colours.fill(0x11);
        single.setColours(colours, false);
        // With false, setDpi leaves byte 82 of image 1 and byte 24 of image 0 at 0, as the last
        // two checks confirm.
        single.setDpi(codes, 0x01, false);
        QCOMPARE(int(single.image(1)[103]), 0);
        QCOMPARE(int(single.image(1)[104]), 0x11);
        QCOMPARE(int(single.image(1)[127]), 0x11);
        QCOMPARE(int(single.image(1)[82]), 0);
        QCOMPARE(int(single.image(0)[24]), 0);
    }
};

// The encoders need no application object, so the test runs without one.
QTEST_APPLESS_MAIN(DeviceEncodersTest)
#include "tst_deviceencoders.moc"
