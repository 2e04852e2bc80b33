// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceopsfixture.h"

#include <QTest>
#include <functional>

namespace {

using Operation = std::function<SendResult(DeviceOperations &)>;

// 16 left-button assignments with "Two Gun" on position 5.
QVariantList withTwoGuns()
{
    QVariantList list;
    for (int p = 0; p < 16; ++p)
        list << (p == 5 ? QVariantList{8, 0, 2, 0} : QVariantList{0, 0, 0xF0, 0});
    return list;
}

const QVariantList kColours{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

} // namespace

// Operations of several commands on a virtual mouse that fails one transfer: the result names the
// step, and nothing after it is sent. Transfers are counted as the wire trace shows them; with
// 32-byte reports a 64-byte block is a command and 2 writes, a 128-byte block a command and 4.
class SendFailuresTest : public QObject
{
    Q_OBJECT

private slots:
    void failedStepIsNamedAndEndsTheOperation_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("gun");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("transfer");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("received");  // command heads the mouse saw, in order

        const auto failWrite = int(VirtualMouse::Fault::FailWrite);
        const Operation gunButtons = [](DeviceOperations &ops) { return ops.sendKeyMatrices(withTwoGuns(), {1, 2, 3}); };
        QTest::newRow("553 gun matrices, data of matrix 2")
            << "553" << true << gunButtons << failWrite << 5 << "key matrix 2 of 4 not taken"
            << QStringList{"12 01 40 08", "12 02 40 08"};
        QTest::newRow("553 gun matrices, switch")
            << "553" << true << gunButtons << failWrite << 13 << "switch to key matrix 1 not taken"
            << QStringList{"12 01 40 08", "12 02 40 08", "12 03 40 08", "12 04 40 08"};
        QTest::newRow("560 gun matrices, switching mask")
            << "560" << true << gunButtons << failWrite << 1 << "profile image 0 (key matrix switching) not taken"
            << QStringList{};
        QTest::newRow("560 gun matrices, matrix 3")
            << "560" << true << gunButtons << failWrite << 16 << "key matrix 3 of 4 not taken"
            << QStringList{"0C 00 80 00", "0D 01 80 00", "0D 02 80 00"};
        QTest::newRow("560 DPI with recoil, image 3")
            << "560" << true << Operation([](DeviceOperations &ops) { return ops.mouseSetDpi(3, "3360", {400, 800, 1600}); })
            << failWrite << 11 << "profile image 3 of 4 not taken" << QStringList{"0C 01 80 00", "0C 02 80 00"};
        QTest::newRow("560 lighting with recoil, data of image 2")
            << "560" << true << Operation([](DeviceOperations &ops) { return ops.mouseSetRGBEffect(8, 2, 4); })
            << failWrite << 7 << "profile image 2 of 4 not taken" << QStringList{"0C 01 80 00", "0C 02 80 00"};
        QTest::newRow("553 colour pair, second")
            << "553" << true << Operation([](DeviceOperations &ops) { return ops.mouseSetRGBColor(0, kColours); })
            << failWrite << 3 << "colour table 2 of 2 not taken" << QStringList{"10 00 18 00"};
        QTest::newRow("560 report rate without recoil, profile 3")
            << "560" << false << Operation([](DeviceOperations &ops) { return ops.mouseSetReportRate(2); })
            << failWrite << 3 << "report rate not taken" << QStringList{"03 01 02 00", "03 02 02 00"};
        QTest::newRow("553 macro, last report")
            << "553" << true << Operation([](DeviceOperations &ops) { return ops.mouseSendMacroData({0, 1, 12, 4}, 4); })
            << failWrite << 5 << "macro for slot 4 not taken" << QStringList{"13 05 80 00"};
        // The sign of y comes from the key options: a reply cut short must not let a guess go out.
        QTest::newRow("553 recoil, key options cut short")
            << "553" << true << Operation([](DeviceOperations &ops) { return ops.mouseSendGundata(2, {10, 3, 5}); })
            << int(VirtualMouse::Fault::ShortRead) << 2 << "key options not read; recoil values of gun 2 not sent"
            << QStringList{"83 00 00 00"};
        QTest::newRow("560 recoil, mouse unplugged")
            << "560" << true << Operation([](DeviceOperations &ops) { return ops.mouseSendGundata(2, {10, 3, 5}); })
            << int(VirtualMouse::Fault::Unplug) << 2 << "profile image 3 (recoil values of gun 2) not taken"
            << QStringList{"0C 03 80 00"};
        QTest::newRow("560 profile read, no answer")
            << "560" << true << Operation([](DeviceOperations &ops) { return ops.mouseReadProfile(1); })
            << int(VirtualMouse::Fault::NoAnswer) << 3 << "profile image 1 not read from the mouse"
            << QStringList{"8C 01 00 00"};
    }
    void failedStepIsNamedAndEndsTheOperation()
    {
        QFETCH(QString, family);
        QFETCH(bool, gun);
        QFETCH(Operation, operation);
        QFETCH(int, fault);
        QFETCH(int, transfer);
        QFETCH(QString, failure);
        QFETCH(QStringList, received);

        DeviceOpsFixture f(family, gun);
        f.link.mouse.setFault(VirtualMouse::Fault(fault), transfer);
        // A profile image that does not come back is logged: the one read before stays in use.
        if (failure.endsWith(QLatin1String("not read from the mouse")))
            QTest::ignoreMessage(QtDebugMsg, qPrintable(failure + QStringLiteral("; the previous one is kept")));
        const SendResult result = operation(*f.ops);
        QCOMPARE(result.failure(), failure);
        QCOMPARE(f.heads(), received);
    }

    // Without a fault the same operations go through whole.
    void faultFreeRunsSucceed()
    {
        DeviceOpsFixture f("553");
        QVERIFY(f.ops->sendKeyMatrices(withTwoGuns(), {1, 2, 3}).ok());
        QCOMPARE(f.heads().size(), 5);
        QVERIFY(f.ops->mouseSetRGBColor(0, kColours).ok());
    }

    // A button the profile holds as something other than four bytes is sent with its factory
    // assignment instead of "no function".
    void missingButtonsFallBackToTheFactoryAssignment_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("short") << QByteArray("0=0, 0\n");
        QTest::newRow("not a number") << QByteArray("0=left\n");
        QTest::newRow("out of range") << QByteArray("0=0, 0, 512, 0\n");
    }
    void missingButtonsFallBackToTheFactoryAssignment()
    {
        QFETCH(QByteArray, entry);
        DeviceOpsFixture f("553");
        f.files.write("modules/setting/pD.bin", "[mouseKeyMatrix]\n0=0, 0, 240, 0\n");
        f.files.write("modules/setting/p1.bin", "[mouseKeyMatrix]\n" + entry + "1=3, 0, 205, 0\n");
        f.store = std::make_unique<SettingsStore>(f.files.root());
        f.ops = std::make_unique<DeviceOperations>(f.link.hid, *f.store);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mouseKeyMatrix/0 - the factory assignment"));
        QCOMPARE(f.ops->mouseGetKeydefine(0, false), (QVariantList{"0", "0", "240", "0"}));
        QCOMPARE(f.ops->mouseGetKeydefine(1, false), (QVariantList{"3", "0", "205", "0"}));
    }
};

QTEST_GUILESS_MAIN(SendFailuresTest)
#include "tst_sendfailures.moc"
