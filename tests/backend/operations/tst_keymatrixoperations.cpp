// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceopsfixture.h"

#include <QSettings>
#include <QTest>

namespace {

// 16 left-button assignments with `entry` at `position`.
QVariantList withEntry(int position, const QList<int> &entry)
{
    // Builds a flat list of 64 ints, four per button position for 16 positions, with every
    // position but `position` set to {0, 0, 0xF0, 0}; withEntry(3, e) puts `e` at list indices 12
    // to 15.
    QVariantList list;
    for (int p = 0; p < 16; ++p) {
        // The entry is appended as given, so an `entry` that is not four values long shifts every
        // later position.
        const QList<int> e = p == position ? entry : QList<int>{0, 0, 0xF0, 0};
        for (int v : e)
            list << v;
    }
    return list;
}

} // namespace

class KeyMatrixOperationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs an assignment as the profile holds it with the four bytes expected at
    // position 3 of matrix 1; the sniper assignment {5, 0, 4, 0} is expected as "07 00 04 01" on
    // 553 but as "0B 00 01 01" on 560.
    void entryAtTheWire_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QList<int>>("assignment");
        QTest::addColumn<QString>("sent");
        QTest::newRow("553 left") << "553" << QList<int>{0, 0, 0xF0, 0} << "01 00 F0 00";
        QTest::newRow("560 double fire") << "560" << QList<int>{0, 0xF0, 0x1E, 2} << "0A F0 1E 02";
        QTest::newRow("553 macro") << "553" << QList<int>{4, 1, 3, 0} << "09 01 04 00";
        QTest::newRow("553 sniper") << "553" << QList<int>{5, 0, 4, 0} << "07 00 04 01";
        QTest::newRow("560 sniper") << "560" << QList<int>{5, 0, 4, 0} << "0B 00 01 01";
        QTest::newRow("560 built-in") << "560" << QList<int>{0xFF, 0, 1, 0} << "04 00 01 00";
    }
    // Position 3 starts at byte 12 of the data block (3 × 4), and position 0 keeps the default
    // bytes "01 00 F0 00".
    void entryAtTheWire()
    {
        QFETCH(QString, family);
        QFETCH(QList<int>, assignment);
        QFETCH(QString, sent);
        DeviceOpsFixture f(family);
        // `true` sends as well as stores; with no gun entry in the list the three values passed
        // last do not show up in any check here.
        f.ops->mouseSetKeyMatrix(withEntry(3, assignment), true, {10, 20, 30});
        // Without a gun entry only matrix 1 goes out, and no switch command follows.
        if (family == "553") {
            QCOMPARE(f.heads(), QStringList{"12 01 40 08"});
            QCOMPARE(f.data(0).size(), 64);
        } else {
            // On 560 the matrix block is 128 bytes, and everything past the first 64 must be zero.
            QCOMPARE(f.heads(), QStringList{"0D 01 80 00"});
            QCOMPARE(f.data(0).size(), 128);
            QCOMPARE(f.data(0).mid(64), QByteArray(64, '\0'));
        }
        QCOMPARE(DeviceOpsFixture::bytes(f.data(0), 12), sent);
        QCOMPARE(DeviceOpsFixture::bytes(f.data(0), 0), QStringLiteral("01 00 F0 00"));
    }

    // Position 5 holds the gun entry {8, 0, 2, 0}, so all four matrices and a final switch command
    // go out; 560 also sends a "0C 00" image before them.
    void twoGunsOnPosition5_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<QStringList>("position5");
        QTest::newRow("553") << "553"
                             << QStringList{"12 01 40 08", "12 02 40 08", "12 03 40 08", "12 04 40 08", "02 01 00 00"}
                             << QStringList{"08 00 01 01", "08 00 01 02", "08 00 01 00", "08 00 01 00"};
        QTest::newRow("560") << "560"
                             << QStringList{"0C 00 80 00", "0D 01 80 00", "0D 02 80 00", "0D 03 80 00", "0D 04 80 00",
                                            "02 01 00 00"}
                             << QStringList{"08 00 01 00", "08 25 03 45", "08 25 00 45", "08 25 00 45"};
    }
    void twoGunsOnPosition5()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, heads);
        QFETCH(QStringList, position5);
        DeviceOpsFixture f(family);
        // The three values reach byte 0 of matrices 2 to 4: 100 as 0x64, 200 as 0xC8 and 300
        // (0x12C) as 0x2C.
        f.ops->mouseSetKeyMatrix(withEntry(5, {8, 0, 2, 0}), true, {100, 200, 300});
        QCOMPARE(f.heads(), heads);
        // On 560, data(0) is the "0C 00" image, so the matrices start at data(1), and byte 2 of
        // that image must be 0x0F.
        const int first = family == "560" ? 1 : 0;
        if (first)
            QCOMPARE(int(uchar(f.data(0).at(2))), 0x0F);
        for (int m = 0; m < 4; ++m)
            QCOMPARE(DeviceOpsFixture::bytes(f.data(first + m), 20), position5.at(m));
        QCOMPARE(DeviceOpsFixture::bytes(f.data(first + 1), 0), QStringLiteral("0B 00 64 00"));
        QCOMPARE(DeviceOpsFixture::bytes(f.data(first + 2), 0), QStringLiteral("0B 01 C8 00"));
        QCOMPARE(DeviceOpsFixture::bytes(f.data(first + 3), 0), QStringLiteral("0B 02 2C 00"));
        // Other positions of the recoil matrices carry the factory entries of the profile.
        QCOMPARE(DeviceOpsFixture::bytes(f.data(first + 2), 4 * 9), QStringLiteral("19 29 39 49"));
    }

    void assignmentsAreStoredWithoutSending()
    {
        DeviceOpsFixture f("553");
        // With `false` the assignments are only stored: no command may reach the mouse.
        f.ops->mouseSetKeyMatrix(withEntry(2, {4, 1, 3, 0}), false, {});
        QVERIFY(f.heads().isEmpty());
        QCOMPARE(f.ops->mouseGetKeydefine(2, false), (QVariantList{4, 1, 3, 0}));
        // The position can also be given as a string; position 15 keeps the default it was built
        // with.
        QCOMPARE(f.ops->mouseGetKeydefine(QStringLiteral("15"), false), (QVariantList{0, 0, 0xF0, 0}));

        // A failed transfer leaves the stored assignments as they were.
        f.link.mouse.setFault(VirtualMouse::Fault::FailWrite);
        // The fault makes the send fail, and the stored position 2 must still hold the earlier
        // macro assignment.
        QVERIFY(!f.ops->mouseSetKeyMatrix(withEntry(2, {3, 0, 0xE9, 0}), true, {}).ok());
        QCOMPARE(f.ops->mouseGetKeydefine(2, false), (QVariantList{4, 1, 3, 0}));
    }

    void keydefineReadsProfileOrFactory()
    {
        DeviceOpsFixture f("553");
        f.files.write("modules/setting/pD.bin", "[mouseKeyMatrix]\n7=1, 0, 4, 0\n");
        SettingsStore store(f.files.root());
        // The store and operations are built after the file is written so they read it; f.ops was
        // made before the write.
        DeviceOperations ops(f.link.hid, store);
        QCOMPARE(ops.mouseGetKeydefine(7, true), (QVariantList{"1", "0", "4", "0"}));
        // The profile lacks button 7: the factory assignment stands in.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mouseKeyMatrix/7 - the factory assignment"));
        QCOMPARE(ops.mouseGetKeydefine(7, false), (QVariantList{"1", "0", "4", "0"}));
    }

    void resetSendsTheFactoryMatrixToTheRecoilMatrices()
    {
        DeviceOpsFixture f("560");
        f.ops->mouseResetKeyMatrix();
        // On 560 a reset sends only matrices 2 to 4, not matrix 1.
        QCOMPARE(f.heads(), (QStringList{"0D 02 80 00", "0D 03 80 00", "0D 04 80 00"}));
        // Offset 60 is position 15 (15 × 4) of the second matrix sent.
        QCOMPARE(DeviceOpsFixture::bytes(f.data(2), 60), QStringLiteral("1F 2F 3F 4F"));
    }

    void switchMatrix()
    {
        DeviceOpsFixture f553("553");
        f553.ops->mouseSwitchKeyMatrix(1);
        QCOMPARE(f553.heads(), QStringList{"02 00 00 00"});
        DeviceOpsFixture f560("560");
        f560.ops->mouseSwitchKeyMatrix(3);
        QCOMPARE(f560.heads(), QStringList{"02 03 00 00"});
    }

    // Button 1 refers to slot 3 (Reload) and must fall back to the file's {0, 0, 241, 0}; button 4
    // refers to slot 5 (Other), and button 6 has only three values, so both stay.
    void deletedMacroGivesButtonsTheirDefaults()
    {
        DeviceOpsFixture f("553");
        f.files.write("modules/setting/pD.bin", "[mouseKeyMatrix]\n1=0, 0, 241, 0\n4=0, 0, 243, 0\n");
        f.files.write("modules/setting/p2.bin",
                      "[mouseKeyMatrix]\n1=4, 0, 3, 0\n4=4, 1, 5, 0\n6=4, 0, 3\n[mouseMacroKey]\n3=Reload\n5=Other\n");
        f.files.write("modules/setting/p7.bin", "[mouseKeyMatrix]\n1=4, 0, 3, 0\n[mouseMacroKey]\n3=Reload\n");
        // The bytes are kept so the file can be shown unchanged after the deletions.
        const QByteArray untouched = f.files.read("modules/setting/p7.bin");
        SettingsStore store(f.files.root());
        DeviceOperations ops(f.link.hid, store);

        // A macro name bound to no slot succeeds and changes nothing.
        QVERIFY(ops.deleteMacroUpdateProfile(QStringLiteral("Nobody")));
        QCOMPARE(store.profile(1)->value("mouseKeyMatrix/1").toStringList(), (QStringList{"4", "0", "3", "0"}));

        QVERIFY(ops.deleteMacroUpdateProfile(QStringLiteral("Reload")));
        QCOMPARE(store.profile(1)->value("mouseKeyMatrix/1").toStringList(), (QStringList{"0", "0", "241", "0"}));
        QCOMPARE(store.profile(1)->value("mouseKeyMatrix/4").toStringList(), (QStringList{"4", "1", "5", "0"}));
        QCOMPARE(store.profile(1)->value("mouseKeyMatrix/6").toStringList(), (QStringList{"4", "0", "3"}));
        // Only the first six profiles hold macro bindings.
        QCOMPARE(f.files.read("modules/setting/p7.bin"), untouched);
        // Deleting a macro only rewrites stored profiles; nothing is sent.
        QVERIFY(f.heads().isEmpty());
    }
};

QTEST_GUILESS_MAIN(KeyMatrixOperationsTest)
#include "tst_keymatrixoperations.moc"
