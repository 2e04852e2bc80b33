// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceopsfixture.h"

#include <QTest>

// Checks what the DPI, rate, key-option and lighting calls send for each family, by the first
// bytes of each block and by bytes of the data or the profile images.
class DpiLightOperationsTest : public QObject
{
    Q_OBJECT

private slots:
    void dpi553DisablesStagesBeyondTheCount()
    {
        DeviceOpsFixture f("553");
        // Four of the given stages are in use: the block says count 4 with an eight-byte stage
        // set.
        f.ops->mouseSetDpi(4, "3360", {400, 800, 1600, 3200, 6400, 100, 200, 300, 999});
        QCOMPARE(f.heads(), QStringList{"11 04 08 00"});
        // Each stage past the count goes out as 80, after the four stages in use.
        QCOMPARE(DeviceOpsFixture::bytes(f.data(0), 0, 8), QStringLiteral("03 07 0F 1F 80 80 80 80"));
    }

    // The stage count comes from a profile file and goes out as the stage mask and count byte.
    void dpiStageCountOutsideTheStagesSendsNothing_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("count");
        QTest::newRow("553, none") << "553" << 0;
        QTest::newRow("553, nine") << "553" << 9;
        QTest::newRow("560, 256") << "560" << 256;
        QTest::newRow("560, negative") << "560" << -1;
    }
    void dpiStageCountOutsideTheStagesSendsNothing()
    {
        QFETCH(QString, family);
        QFETCH(int, count);
        DeviceOpsFixture f(family);
        const SendResult sent = f.ops->mouseSetDpi(count, "3360", {400, 800, 1600, 3200, 6400, 100, 200, 300});
        // 256 and -1 check that the range test sees the whole int; read as one byte they would be
        // 0 and 255.
        QCOMPARE(sent.failure(), QStringLiteral("%1 DPI stages in use is not 1 to 8; nothing sent").arg(count));
        QVERIFY(f.heads().isEmpty());
    }

    void dpi560PatchesTheProfileImages_data()
    {
        QTest::addColumn<bool>("gun");
        QTest::addColumn<QStringList>("heads");
        QTest::newRow("without recoil") << false << QStringList{"0C 01 80 00"};
        QTest::newRow("with recoil") << true << QStringList{"0C 01 80 00", "0C 02 80 00", "0C 03 80 00", "0C 04 80 00"};
    }
    // The 560 takes DPI inside its 128-byte profile images: image 1 alone without recoil, and
    // images 1 to 4 with it.
    void dpi560PatchesTheProfileImages()
    {
        QFETCH(bool, gun);
        QFETCH(QStringList, heads);
        DeviceOpsFixture f("560", gun);
        f.ops->mouseSetDpi(3, "3389", {400, 16000, 12800, 800, 1000, 1200, 1400, 1600});
        QCOMPARE(f.heads(), heads);
        // The last image sent is checked: image 1 without recoil, image 4 with it.
        const QByteArray image = f.data(heads.size() - 1);
        // The same eight bytes sit at 84 and at 92, and byte 100 reads 07 for three stages in use.
        QCOMPARE(DeviceOpsFixture::bytes(image, 82, 2), QStringLiteral("06 06"));
        QCOMPARE(DeviceOpsFixture::bytes(image, 84, 8), QStringLiteral("08 40 00 10 14 18 1C 20"));
        QCOMPARE(DeviceOpsFixture::bytes(image, 92, 8), QStringLiteral("08 40 00 10 14 18 1C 20"));
        QCOMPARE(int(uchar(image.at(100))), 0x07);
        // Images not sent are patched all the same.
        QCOMPARE(int(f.ops->images().image(4)[100]), 0x07);
    }

    void rateAndStageReachTheProfiles_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("gun");
        QTest::addColumn<QStringList>("heads");
        // On the 553 there is one rate block and one stage block. On the 560 without recoil each
        // setter reaches profiles 1 to 4, with all the rate blocks sent before any stage block.
        QTest::newRow("553") << "553" << true << QStringList{"01 02 00 00", "0B 03 00 00"};
        QTest::newRow("560") << "560" << false
                             << QStringList{"03 01 02 00", "03 02 02 00", "03 03 02 00", "03 04 02 00",
                                            "04 01 03 00", "04 02 03 00", "04 03 03 00", "04 04 03 00"};
        QTest::newRow("560 recoil") << "560" << true << QStringList{"03 01 02 00", "04 01 03 00"};
    }
    void rateAndStageReachTheProfiles()
    {
        QFETCH(QString, family);
        QFETCH(bool, gun);
        QFETCH(QStringList, heads);
        DeviceOpsFixture f(family, gun);
        f.ops->mouseSetReportRate(2);
        f.ops->mouseSetCurrentDPI(3);
        QCOMPARE(f.heads(), heads);
    }

    void currentStageAndProfileQueries()
    {
        DeviceOpsFixture f560("560");
        // replies fill reply bytes 1 to 4. The 560 stage query asks for profile 1 and reads the
        // stage from the second reply byte, so 01 04 gives 4. The profile query reads the first
        // byte.
        f560.firmware->replies = QByteArray::fromHex("01040000");
        QCOMPARE(f560.ops->mouseGetCurrentDPI(), 4);
        QCOMPARE(f560.block(0), QStringLiteral("84 01 00 00 00 00 00 7A"));
        f560.firmware->replies = QByteArray::fromHex("02000000");
        QCOMPARE(f560.ops->mouseReadCurrentProfile(), 2);

        DeviceOpsFixture f553("553");
        // The 553 reads the stage from the first reply byte.
        f553.firmware->replies = QByteArray::fromHex("05000000");
        QCOMPARE(f553.ops->mouseGetCurrentDPI(), 5);
        QCOMPARE(f553.heads(), QStringList{"8B 00 00 00"});

        // A stage the mouse does not have is not taken for one.
        f553.firmware->replies = QByteArray::fromHex("08000000");
        // 8 is the last of eight stages and is kept; 9 lies past it, so it is logged and answered
        // as 0.
        QCOMPARE(f553.ops->mouseGetCurrentDPI(), 8);
        f553.firmware->replies = QByteArray::fromHex("09000000");
        QTest::ignoreMessage(QtWarningMsg, "the mouse reported DPI stage 9 of 8 - taken as unknown");
        QCOMPARE(f553.ops->mouseGetCurrentDPI(), 0);

        // A failed query answers 0.
        f553.link.mouse.setFault(VirtualMouse::Fault::FailWrite);
        // After FailWrite every query here fails: the stage reads 0 and the key options four
        // zeros.
        QCOMPARE(f553.ops->mouseGetCurrentDPI(), 0);
        QCOMPARE(f553.ops->GetKeyboardoption(), (QVariantList{0, 0, 0, 0}));
    }

    void keyOptions()
    {
        DeviceOpsFixture f("553");
        f.firmware->replies = QByteArray::fromHex("01020304");
        // The query reads reply bytes 1 to 4 in order; the setter then puts its four values into
        // block 03, of which heads shows the first three.
        QCOMPARE(f.ops->GetKeyboardoption(), (QVariantList{1, 2, 3, 4}));
        f.ops->mouseSetKeyboardoption(9, 8, 7, 6);
        QCOMPARE(f.heads(), (QStringList{"83 00 00 00", "03 09 08 07"}));
    }

    // Profiles 5 and 7 send nothing. Profile 4 sends images().image(4) as it stands, so the edit
    // at byte 10 goes out with it.
    void profileImagesByNumber()
    {
        DeviceOpsFixture f("560");
        f.ops->mouseSetProfile(5);
        f.ops->mouseReadProfile(7);
        QVERIFY(f.heads().isEmpty());
        f.ops->images().image(4)[10] = 0x5A;
        f.ops->mouseSetProfile(4);
        QCOMPARE(f.heads(), QStringList{"0C 04 80 00"});
        QCOMPARE(int(uchar(f.data(0).at(10))), 0x5A);
    }

    void lighting_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("colourful");
        QTest::addColumn<bool>("variant");  // the 553 variant with its own lighting commands
        QTest::addColumn<bool>("gun");
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<QString>("image1");   // bytes 71 ... 73 of the first image sent, if any
        // The 553 sends the effect as a 0D block; the 560 writes it into profile image 1 and sends
        // that image instead.
        QTest::newRow("553 rgb") << "553" << true << false << false << QStringList{"0D 08 FF 0F"} << "";
        QTest::newRow("560 rgb") << "560" << true << false << false << QStringList{"0C 01 80 00"} << "08 FF 0F";
        QTest::newRow("553 single") << "553" << false << false << false << QStringList{"0D 02 03 02"} << "";
        // The variant differs from the plain 553 single colour only in byte 3: 03 where the other
        // has 02.
        QTest::newRow("553 single variant") << "553" << false << true << false << QStringList{"0D 02 03 03"} << "";
        QTest::newRow("560 single") << "560" << false << false << false << QStringList{"0C 01 80 00"} << "02 03 03";
        QTest::newRow("560 single recoil") << "560" << false << false << true
                                           << QStringList{"0C 01 80 00", "0C 02 80 00", "0C 03 80 00", "0C 04 80 00"}
                                           << "02 03 02";
    }
    void lighting()
    {
        QFETCH(QString, family);
        QFETCH(bool, colourful);
        QFETCH(bool, variant);
        QFETCH(bool, gun);
        QFETCH(QStringList, heads);
        QFETCH(QString, image1);
        DeviceOpsFixture f(family, gun);
        f.setLighting(colourful, variant);
        // RGB: vertical flipping, speed step 2, full brightness; single colour: breath loop, step 2.
        if (colourful)
            f.ops->mouseSetRGBEffect(8, 2, 4);
        else
            f.ops->mouseSetRGBEffect(4, 2, 0);
        QCOMPARE(f.heads(), heads);
        if (!image1.isEmpty())
            QCOMPARE(DeviceOpsFixture::bytes(f.data(0), 71, 3), image1);
        // Image 2 is not sent here, yet it holds 2 at byte 73, where the sent image 1 got 03.
        if (family == "560" && !colourful && !gun)
            QCOMPARE(int(f.ops->images().image(2)[73]), 2);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("colourful");
        QTest::addColumn<bool>("variant");
        QTest::addColumn<bool>("eighthColour");
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<int>("offset");  // where the first colour sits in the data sent
        // A colourful 553 sends the same 10H block twice. The 553 variant sends 10 00 when there
        // is an eighth colour; without one it sends the first colour alone in a 0C block. The 560
        // writes the colours into an image: at 24 in image 0 for RGB, at 104 in image 1 for single
        // colour.
        QTest::newRow("553 twice") << "553" << true << false << true << QStringList{"10 01 18 00", "10 01 18 00"} << 0;
        QTest::newRow("553 variant eight") << "553" << false << true << true << QStringList{"10 00 18 00"} << 0;
        QTest::newRow("553 variant fixed") << "553" << false << true << false << QStringList{"0C 0A 0B 0C"} << -1;
        QTest::newRow("560 rgb") << "560" << true << false << false << QStringList{"0C 00 80 00"} << 24;
        QTest::newRow("560 single") << "560" << false << false << false << QStringList{"0C 01 80 00"} << 104;
    }
    void colours()
    {
        QFETCH(QString, family);
        QFETCH(bool, colourful);
        QFETCH(bool, variant);
        QFETCH(bool, eighthColour);
        QFETCH(QStringList, heads);
        QFETCH(int, offset);
        DeviceOpsFixture f(family);
        f.setLighting(colourful, variant);
        // Twenty-four values make eight colours of three: the first colour is 10, 11, 12, and the
        // last value of the eighth colour is 0x1FF or 0.
        QVariantList colours{10, 11, 12};
        for (int i = 3; i < 21; ++i)
            colours << 0;
        colours << 0 << 0 << (eighthColour ? 0x1FF : 0);
        f.ops->mouseSetRGBColor(1, colours);
        QCOMPARE(f.heads(), heads);
        if (offset >= 0) {
            // 0x1FF arrives as FF, its low byte, 23 bytes past the first colour.
            QCOMPARE(DeviceOpsFixture::bytes(f.data(0), offset, 3), QStringLiteral("0A 0B 0C"));
            QCOMPARE(int(uchar(f.data(0).at(offset + 23))), eighthColour ? 0xFF : 0);
        }
    }
};

QTEST_GUILESS_MAIN(DpiLightOperationsTest)
#include "tst_dpilightoperations.moc"
