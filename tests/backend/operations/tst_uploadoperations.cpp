// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceopsfixture.h"
#include "keynames.h"

#include <QTest>

class UploadOperationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a family with the head expected for a macro in slot 4. Its second byte is one
    // more than the slot (05 here), and its first byte is the family's macro command, as in the
    // rows of tst_virtualfirmware.
    void macroGoesToItsSlot_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("head");
        QTest::newRow("553") << "553" << "13 05 80 00";
        QTest::newRow("560") << "560" << "0F 05 80 00";
    }
    void macroGoesToItsSlot()
    {
        QFETCH(QString, family);
        QFETCH(QString, head);
        DeviceOpsFixture f(family);
        // The encoded bytes are fed straight into the upload, so this checks encodeMacro's output
        // and mouseSendMacroData's framing together.
        const QVariantList bytes = f.ops->encodeMacro({"1,A", "0,120", "2,A"}, 1);
        f.ops->mouseSendMacroData(bytes, 4);
        QCOMPARE(f.heads(), QStringList{head});
        // The block is the eight encoded event bytes followed by 120 zero bytes, 128 in all; the
        // "0,120" pause sits between the press and the release.
        QCOMPARE(f.data(0), QByteArray::fromHex("00010C0481040000") + QByteArray(120, '\0'));
    }

    void refusedMacros()
    {
        DeviceOpsFixture f("553");
        // Slots 12 and 15 are refused, and so is a 130-entry list in slot 0. None of the three
        // calls sends a head, which the check below relies on.
        f.ops->mouseSendMacroData({0, 1, 1, 4, 0, 0}, 12);
        f.ops->mouseSendMacroData({0, 1, 1, 4, 0, 0}, 15);
        QVariantList tooLong;
        for (int i = 0; i < 130; ++i)
            tooLong << 1;
        f.ops->mouseSendMacroData(tooLong, 0);
        QVERIFY(f.heads().isEmpty());
        // Only the slot's low byte counts: 256 + 2 is slot 2.
        f.ops->mouseSendMacroData({}, 258);
        QCOMPARE(f.heads(), QStringList{"13 03 80 00"});
        // An empty macro is not refused: it still goes out as a full 128-byte block of zeros.
        QCOMPARE(f.data(0), QByteArray(128, '\0'));
    }

    void macroNamesFollowTheLanguage()
    {
        DeviceOpsFixture f("553");
        QStringList names = KeyNames::nameList();
        names[0] = QStringLiteral("Ä");
        f.ops->keyNames().setNames(names);
        // The first name is swapped for "Ä", so encoding "1,Ä" must look the name up in the
        // fixture's current key names rather than in the built-in list.
        QCOMPARE(f.ops->encodeMacro({"1,Ä"}, 2), (QVariantList{0, 2, 1, 4, 0, 0}));
    }

    void recoil560PatchesItsImage()
    {
        DeviceOpsFixture f("560");
        // Image 3 is filled with FF so the bytes the recoil write changes stand out from the ones
        // it leaves.
        f.ops->images().image(3).fill(0xFF);
        f.ops->mouseSendGundata(2, {10, 3, 5});
        QCOMPARE(f.heads(), QStringList{"0C 03 80 00"});
        // Gun 2 writes image 3 (head 0C 03). At offset 78 the image holds F0 and then the shots, X
        // and Y values 10, 3 and 5.
        QCOMPARE(DeviceOpsFixture::bytes(f.data(0), 78), QStringLiteral("F0 0A 03 05"));
        // Byte 65 of the image also changes, from FF to FB, while its neighbour at 64 keeps the
        // fill.
        QCOMPARE(int(uchar(f.data(0).at(65))), 0xFB);
        QCOMPARE(int(uchar(f.data(0).at(64))), 0xFF);
    }

    void recoil553FollowsTheYOption_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("sent");
        // With the third option byte set, Y = 5 goes out as FB, that is 256 - 5; without it, Y
        // goes out as 05. The last byte differs between the two rows as well.
        QTest::newRow("inverted") << QByteArray::fromHex("00000100") << "04 00 0A 03 FB 01 00 F2";
        QTest::newRow("plain") << QByteArray::fromHex("00000000") << "04 00 0A 03 05 01 00 E8";
    }
    void recoil553FollowsTheYOption()
    {
        QFETCH(QByteArray, options);
        QFETCH(QString, sent);
        DeviceOpsFixture f("553");
        // The 553 path first reads the options (head 83, the GetKeyboardoption getter) and then
        // writes the block. The virtual firmware answers that read with these bytes.
        f.firmware->replies = options;
        f.ops->mouseSendGundata(2, {10, 3, 5});
        QCOMPARE(f.heads().value(0), QStringLiteral("83 00 00 00"));
        QCOMPARE(f.block(1), sent);
    }

    // Each value goes out in one byte of the slot, the vertical one within the target's travel.
    void recoilValuesOutsideTheirBytesSendNothing_data()
    {
        QTest::addColumn<QVariantList>("values");  // shots, X, Y
        QTest::addColumn<bool>("sent");
        // 255, 255 and 64 are the largest values each byte accepts; one past any of them is
        // refused.
        QTest::newRow("largest") << QVariantList{255, 255, 64} << true;
        QTest::newRow("shots 256") << QVariantList{256, 0, 5} << false;
        QTest::newRow("negative shots") << QVariantList{-1, 0, 5} << false;
        QTest::newRow("X 256") << QVariantList{0, 256, 5} << false;
        QTest::newRow("Y 65") << QVariantList{0, 0, 65} << false;
        // Y is symmetric: -64 goes out, while -65 is refused like 65.
        QTest::newRow("Y pulling the other way") << QVariantList{0, 0, -64} << true;
        QTest::newRow("Y -65") << QVariantList{0, 0, -65} << false;
    }
    void recoilValuesOutsideTheirBytesSendNothing()
    {
        QFETCH(QVariantList, values);
        QFETCH(bool, sent);
        for (const char *family : {"553", "560"}) {
            DeviceOpsFixture f(family);
            // Both families run the same range check, so a refused call returns a failure text and
            // sends no head at all.
            const SendResult result = f.ops->mouseSendGundata(2, values);
            QCOMPARE(result.ok(), sent);
            QCOMPARE(f.heads().isEmpty(), !sent);
            if (!sent)
                QVERIFY2(result.failure().endsWith("of gun 2 are not shots 0 to 255, X 0 to 255 and Y -64 to 64; nothing sent"),
                         qPrintable(result.failure()));
        }
    }

    void recoilNeedsTheFunctionAndAGun()
    {
        // With false as the fixture's second argument, even gun 1 sends nothing.
        DeviceOpsFixture noGun("560", false);
        noGun.ops->mouseSendGundata(1, {1, 2, 3});
        QVERIFY(noGun.heads().isEmpty());
        DeviceOpsFixture f("560");
        // Guns 0 and 4 lie outside the numbers accepted here, on a fixture that does have the gun
        // function.
        f.ops->mouseSendGundata(0, {1, 2, 3});
        f.ops->mouseSendGundata(4, {1, 2, 3});
        QVERIFY(f.heads().isEmpty());
    }
};

QTEST_GUILESS_MAIN(UploadOperationsTest)
#include "tst_uploadoperations.moc"
