// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandrows.h"
#include "linkfixture.h"
#include "recordingview.h"
#include "virtualfirmware.h"

#include <QTest>

namespace {

// Defaults give 32-byte reports without encoding. Only family560KeepsProfileImages overrides them,
// to run the same rows over 64-byte encoded reports.
VirtualMouseModel modelOf(const QString &family, int reportLength = 32, bool encoded = false)
{
    VirtualMouseModel model;
    model.family = family;
    model.reportLength = reportLength;
    model.encoded = encoded;
    return model;
}

// Gives n bytes counting up from first, so each table written in a test differs from the others
// and from zeros.
QByteArray bytes(int n, int first)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(first + i);
    return b;
}

} // namespace

// The virtual mouse keeps what each family's commands set and answers the getters from it, so the
// program's writes can be read back as from a real mouse.
class VirtualFirmwareTest : public QObject
{
    Q_OBJECT

private slots:
    void family553KeepsItsTables()
    {
        LinkFixture link(modelOf(QStringLiteral("553")));
        Hid_Thread &h = link.hid;
        // Each buffer has the length its command carries: a 64-byte key matrix, a 128-byte macro,
        // 8 DPI codes, 24 stage-colour bytes and a 3-byte fixed colour.
        QByteArray matrix = bytes(64, 1), macro = bytes(128, 2), dpi = bytes(8, 3), colours = bytes(24, 4),
                   colour = bytes(3, 5);
        runRow(h, "hid553_01H_SetReportRate", {byteArg(8)});
        runRow(h, "hid553_02H_SetCurrentKeyMatrix", {byteArg(0)});
        runRow(h, "hid553_03H_SetKeyboardoption", {byteArg(1), byteArg(2), byteArg(3), byteArg(4)});
        runRow(h, "hid553_04H_SetGunData", {byteArg(9), byteArg(8), byteArg(7), byteArg(6)});
        runRow(h, "hid553_0BH_SetCurrentDPI", {byteArg(3)});
        runRow(h, "hid553_0CH_SetFixLEDColor", {colour});
        runRow(h, "hid553_0DH_SetRGBLedEffect", {byteArg(1), byteArg(2), byteArg(3)});
        runRow(h, "hid553_10H_SetLED8StageColor", {byteArg(2), colours});
        runRow(h, "hid553_11H_SetDPISet", {byteArg(6), dpi});
        // The 553 firmware stores key matrix and macro slots at their number minus one. Matrix 4
        // lands at index 3 and macro 16 at index 15, as the checks below show.
        runRow(h, "hid553_12H_SetKeyMatrix", {matrix, byteArg(4)});
        runRow(h, "hid553_13H_SetMacroKey", {byteArg(16), macro});

        const VirtualMouseMemory m = link.mouse.memory();
        QCOMPARE(m.reportRates.at(0), 8);
        QCOMPARE(m.current, 0);
        QCOMPARE(m.keyOptions, QByteArray::fromHex("01020304"));
        QCOMPARE(m.gunData, QByteArray::fromHex("09080706"));
        QCOMPARE(m.dpiStages.at(0), 3);
        QCOMPARE(m.fixedColour, colour);
        QCOMPARE(m.rgbEffect, QByteArray::fromHex("010203"));
        QCOMPARE(m.stageColourType, 2);
        // Of the 24 stage-colour bytes sent, only the first four are kept.
        QCOMPARE(m.stageColours, colours.left(4));
        QCOMPARE(m.dpiStageCount, 6);
        QCOMPARE(m.dpiCodes, dpi);
        QCOMPARE(m.keyMatrices.at(3), matrix);
        // An unwritten 553 matrix slot reads back empty, whereas an unwritten 560 profile reads
        // back as 128 zero bytes.
        QVERIFY(m.keyMatrices.at(0).isEmpty());
        QCOMPARE(m.macros.at(15), macro);

        // Getters take a CommandArgs sized to the reply and fill it in place; runRow's result must
        // be true for the reply to count.
        CommandArgs options(4);
        QVERIFY(runRow(h, "hid553_83H_GetKeyboardoption", options));
        QCOMPARE(options.join(), QByteArray::fromHex("01020304"));
        CommandArgs stage(1);
        QVERIFY(runRow(h, "hid553_8BH_GetCurrentDPI", stage));
        QCOMPARE(stage, CommandArgs{byteArg(3)});
    }

    void family560KeepsProfileImages_data()
    {
        QTest::addColumn<int>("reportLength");
        QTest::addColumn<bool>("encoded");
        QTest::newRow("32, plain") << 32 << false;
        QTest::newRow("64, encoded") << 64 << true;
    }
    void family560KeepsProfileImages()
    {
        QFETCH(int, reportLength);
        QFETCH(bool, encoded);
        LinkFixture link(modelOf(QStringLiteral("560"), reportLength, encoded));
        RecordingView view;
        // setCaps and setView come before the first row, as in every 560 test here.
        link.setCaps(QStringLiteral("560"));
        link.hid.setView(&view);
        Hid_Thread &h = link.hid;

        QByteArray image = bytes(128, 0x40), matrix = bytes(64, 1), macro = bytes(128, 7);
        // Profile images are stored at the given number (3 at index 3), while key matrix 2 lands
        // at index 1 and macro 1 at index 0.
        runRow(h, "hid560_0CH_setProfile", {image, byteArg(3)});
        runRow(h, "hid560_0DH_SetKeyMatrix", {matrix, byteArg(2)});
        runRow(h, "hid560_0FH_SetMacroKey", {byteArg(1), macro});
        runRow(h, "hid560_01H_SetKeyboardoption", {byteArg(0x18), byteArg(0x20)});
        runRow(h, "hid560_02H_SetCurrentProfile", {byteArg(2)});
        runRow(h, "hid560_03H_SetReportRate", {byteArg(4)});
        runRow(h, "hid560_04H_SetCurrentDPI", {byteArg(5)});

        const VirtualMouseMemory m = link.mouse.memory();
        QCOMPARE(m.profiles.at(3), image);
        QCOMPARE(m.profiles.at(0), QByteArray(128, '\0'));
        // The 64-byte matrix is kept padded with 64 zeros to 128 bytes.
        QCOMPARE(m.keyMatrices.at(1), matrix + QByteArray(64, '\0'));
        QCOMPARE(m.macros.at(0), macro);
        // With setCaps given only the family, report rate and DPI stage writes are copied into all
        // four profiles.
        QCOMPARE(m.reportRates, QList<int>({4, 4, 4, 4}));
        QCOMPARE(m.dpiStages, QList<int>({5, 5, 5, 5}));

        // readProfile takes the profile number in its second argument and fills the first with the
        // stored image.
        CommandArgs readBack{QByteArray(), byteArg(3)};
        QVERIFY(runRow(h, "hid560_8CH_readProfile", readBack));
        QCOMPARE(readBack.at(0), image);
        CommandArgs options(2);
        QVERIFY(runRow(h, "hid560_81H_GetKeyboardoption", options));
        QCOMPARE(options.join(), QByteArray::fromHex("1820"));
        CommandArgs profile(1);
        QVERIFY(runRow(h, "hid560_82H_GetCurrentProfile", profile));
        QCOMPARE(profile, CommandArgs{byteArg(2)});
        // The first argument, profile 2, goes in unchanged; the second is filled with the stage 5
        // set above, so the joined reply is 02 05.
        CommandArgs stage{byteArg(2), QByteArray()};
        QVERIFY(runRow(h, "hid560_84H_GetCurrentDPI", stage));
        QCOMPARE(stage.join(), QByteArray::fromHex("0205"));
    }

    void gunMouseKeepsProfileValuesInProfileOne()
    {
        LinkFixture link(modelOf(QStringLiteral("560")));
        RecordingView view;
        // With setCaps's second argument true, the report rate goes into profile one only and the
        // other three stay 0.
        link.setCaps(QStringLiteral("560"), true);
        link.hid.setView(&view);
        runRow(link.hid, "hid560_03H_SetReportRate", {byteArg(2)});
        QCOMPARE(link.mouse.memory().reportRates, QList<int>({2, 0, 0, 0}));
    }

    void macroSlotsTheMouseDoesNotHaveAreIgnored()
    {
        LinkFixture link(modelOf(QStringLiteral("553")));
        QByteArray macro = bytes(128, 1);
        // Slot 17 lies past the 553's macros and slot 0 below them, since slots count from one;
        // both writes leave every macro empty.
        runRow(link.hid, "hid553_13H_SetMacroKey", {byteArg(17), macro});
        runRow(link.hid, "hid553_13H_SetMacroKey", {byteArg(0), macro});
        for (const QByteArray &stored : link.mouse.memory().macros)
            QVERIFY(stored.isEmpty());
    }
};

QTEST_GUILESS_MAIN(VirtualFirmwareTest)
#include "tst_virtualfirmware.moc"
