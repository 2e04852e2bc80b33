// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkfixture.h"
#include "recordingview.h"
#include "virtualfirmware.h"

#include <QTest>

namespace {

// Builds the model the fixture's virtual mouse plays; by default a 32-byte report without
// encoding, the same as the first row of the 560 data below.
VirtualMouseModel modelOf(const QString &family, int reportLength = 32, bool encoded = false)
{
    VirtualMouseModel model;
    model.family = family;
    model.reportLength = reportLength;
    model.encoded = encoded;
    return model;
}

// Returns n bytes counting up from first, so each buffer is easy to tell apart: bytes(3, 5) gives
// 05 06 07.
QByteArray bytes(int n, int first)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(first + i);
    return b;
}

// Gives the setters the writable byte pointer they take; the array must be a named variable that
// outlives the call, which is why each buffer below is kept in a local.
uchar *raw(QByteArray &b)
{
    return reinterpret_cast<uchar *>(b.data());
}

} // namespace

// The virtual mouse keeps what each family's commands set and answers the getters from it, so the
// program's writes can be read back as from a real mouse.
class VirtualFirmwareTest : public QObject
{
    Q_OBJECT

private slots:
    // Every 553 setter once, then the stored memory and two getters. Slot arguments are one-based:
    // key matrix 4 lands in keyMatrices[3] and macro 16 in macros[15], while keyMatrices[0] stays
    // empty.
    void family553KeepsItsTables()
    {
        LinkFixture link(modelOf(QStringLiteral("553")));
        Hid_Thread &h = link.hid;
        QByteArray matrix = bytes(64, 1), macro = bytes(128, 2), dpi = bytes(8, 3), colours = bytes(24, 4),
                   colour = bytes(3, 5);
        h.hid553_01H_SetReportRate(8);
        h.hid553_02H_SetCurrentKeyMatrix(0);
        h.hid553_03H_SetKeyboardoption(1, 2, 3, 4);
        h.hid553_04H_SetGunData(9, 8, 7, 6);
        h.hid553_0BH_SetCurrentDPI(3);
        h.hid553_0CH_SetFixLEDColor(raw(colour));
        h.hid553_0DH_SetRGBLedEffect(1, 2, 3);
        h.hid553_10H_SetLED8StageColor(2, raw(colours));
        h.hid553_11H_SetDPISet(6, raw(dpi));
        h.hid553_12H_SetKeyMatrix(raw(matrix), 4);
        h.hid553_13H_SetMacroKey(16, raw(macro));

        const VirtualMouseMemory m = link.mouse.memory();
        QCOMPARE(m.reportRates.at(0), 8);
        QCOMPARE(m.current, 0);
        QCOMPARE(m.keyOptions, QByteArray::fromHex("01020304"));
        QCOMPARE(m.gunData, QByteArray::fromHex("09080706"));
        QCOMPARE(m.dpiStages.at(0), 3);
        QCOMPARE(m.fixedColour, colour);
        QCOMPARE(m.rgbEffect, QByteArray::fromHex("010203"));
        QCOMPARE(m.stageColourType, 2);
        // Of the 24 colour bytes passed with type 2, only the first four are expected to be kept.
        QCOMPARE(m.stageColours, colours.left(4));
        QCOMPARE(m.dpiStageCount, 6);
        QCOMPARE(m.dpiCodes, dpi);
        QCOMPARE(m.keyMatrices.at(3), matrix);
        QVERIFY(m.keyMatrices.at(0).isEmpty());
        QCOMPARE(m.macros.at(15), macro);

        // The getters answer from the same memory, so the values written above come back
        // unchanged.
        uchar o[4] = {};
        h.hid553_83H_GetKeyboardoption(o[0], o[1], o[2], o[3]);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(o), 4), QByteArray::fromHex("01020304"));
        uchar stage = 0;
        h.hid553_8BH_GetCurrentDPI(stage);
        QCOMPARE(stage, uchar(3));
    }

    // The same profile writes must land the same whether reports are 32 bytes plain or 64 bytes
    // encoded.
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
        // Set without the gun flag, so report rate and DPI apply to all four profiles, as the
        // comparisons below expect.
        link.setCaps(QStringLiteral("560"));
        link.hid.setView(&view);
        Hid_Thread &h = link.hid;

        QByteArray image = bytes(128, 0x40), matrix = bytes(64, 1), macro = bytes(128, 7);
        h.hid560_0CH_setProfile(raw(image), 3);
        h.hid560_0DH_SetKeyMatrix(raw(matrix), 2);
        h.hid560_0FH_SetMacroKey(1, raw(macro));
        h.hid560_01H_SetKeyboardoption(0x18, 0x20);
        h.hid560_02H_SetCurrentProfile(2);
        h.hid560_03H_SetReportRate(4);
        h.hid560_04H_SetCurrentDPI(5);

        const VirtualMouseMemory m = link.mouse.memory();
        QCOMPARE(m.profiles.at(3), image);
        // Profile 3 is stored at index 3; profiles never written read back as 128 zero bytes.
        QCOMPARE(m.profiles.at(0), QByteArray(128, '\0'));
        // A 64-byte matrix for slot 2 is kept in keyMatrices[1], padded with 64 zero bytes to 128.
        QCOMPARE(m.keyMatrices.at(1), matrix + QByteArray(64, '\0'));
        QCOMPARE(m.macros.at(0), macro);
        QCOMPARE(m.reportRates, QList<int>({4, 4, 4, 4}));
        QCOMPARE(m.dpiStages, QList<int>({5, 5, 5, 5}));

        QByteArray readBack(128, '\0');
        h.hid560_8CH_readProfile(raw(readBack), 3);
        QCOMPARE(readBack, image);
        uchar o1 = 0, o2 = 0, profile = 0;
        h.hid560_81H_GetKeyboardoption(o1, o2);
        QCOMPARE(QList<int>({o1, o2}), QList<int>({0x18, 0x20}));
        h.hid560_82H_GetCurrentProfile(profile);
        QCOMPARE(profile, uchar(2));
        // asked goes in as the profile to ask about (2) and stays 2; stage comes back as the DPI
        // stage 5 set above.
        uchar asked = 2, stage = 0;
        h.hid560_84H_GetCurrentDPI(asked, stage);
        QCOMPARE(QList<int>({asked, stage}), QList<int>({2, 5}));
    }

    void gunMouseKeepsProfileValuesInProfileOne()
    {
        LinkFixture link(modelOf(QStringLiteral("560")));
        RecordingView view;
        // The second argument marks a gun mouse: the same report-rate write now reaches only the
        // first profile, leaving the other three at 0.
        link.setCaps(QStringLiteral("560"), true);
        link.hid.setView(&view);
        link.hid.hid560_03H_SetReportRate(2);
        QCOMPARE(link.mouse.memory().reportRates, QList<int>({2, 0, 0, 0}));
    }

    // Macro 17, one past the 16 used above, and 0, below the one-based numbering, must both be
    // dropped, so every macro slot stays empty.
    void slotsTheMouseDoesNotHaveAreIgnored()
    {
        LinkFixture link(modelOf(QStringLiteral("553")));
        QByteArray macro = bytes(128, 1);
        link.hid.hid553_13H_SetMacroKey(17, raw(macro));
        link.hid.hid553_13H_SetMacroKey(0, raw(macro));
        for (const QByteArray &stored : link.mouse.memory().macros)
            QVERIFY(stored.isEmpty());
    }
};

QTEST_GUILESS_MAIN(VirtualFirmwareTest)
#include "tst_virtualfirmware.moc"
