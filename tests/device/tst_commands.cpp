// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkfixture.h"
#include "recordingview.h"

#include <QTest>
#include <functional>

namespace {

using Call = std::function<bool(Hid_Thread &)>;

// 1, 2, 3, ... as a caller's buffer.
uchar *pattern()
{
    // The static buffer is refilled on every call, so each lambda sees 1..128 even if an earlier
    // call changed it.
    static uchar bytes[128];
    for (int i = 0; i < 128; ++i)
        bytes[i] = uchar(i + 1);
    return bytes;
}

QByteArray patternBytes(int n)
{
    return QByteArray(reinterpret_cast<const char *>(pattern()), n);
}

// Every query is answered with code, 11 22 33 44 and, for a data phase, 128 bytes 80 81 82 ...
class FixedReplyFirmware : public VirtualFirmware
{
public:
    // Byte 0 of the reply echoes the command code, so every getter's reply is accepted, and bytes
    // 1-4 hold 11 22 33 44.
    void command(const QByteArray &block, QByteArray &reply, QByteArray &input) override
    {
        reply = block.left(1) + QByteArray::fromHex("11223344");
        seal(reply);
        input.clear();
        // Only 0x8C gets a data phase: 0x80+i for i up to 127 runs from 0x80 to 0xFF, and every
        // other code leaves the input empty.
        if (uchar(block.at(0)) == 0x8C) {
            for (int i = 0; i < 128; ++i)
                input += char(0x80 + i);
        }
    }
};

} // namespace

// The QTest columns can only hold std::function values once the type is registered.
Q_DECLARE_METATYPE(Call)

class CommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the expected block, the data phase sent after it, and whether the command
    // settles with long gaps; data is zero-padded to a multiple of 32, e.g. a stage-colour count
    // of 0x18 = 24 bytes gets 8 zero bytes, and the 560 key matrix announces 0x80 = 128 bytes
    // though only 64 come from the caller.
    void settersFrameTheirBlockAndData_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("settle");

        const QByteArray none;
        QTest::newRow("553 report rate") << Call([](Hid_Thread &h) { return h.hid553_01H_SetReportRate(8); })
                                         << "01 08 00 00 00 00 00 F6" << none << true;
        QTest::newRow("553 key options, quick")
            << Call([](Hid_Thread &h) { return h.hid553_03H_SetKeyboardoption(1, 2, 3, 4); }) << "03 01 02 03 04 00 00 F2"
            << none << false;
        QTest::newRow("553 gun data starts at byte 2")
            << Call([](Hid_Thread &h) { return h.hid553_04H_SetGunData(1, 2, 3, 4); }) << "04 00 01 02 03 04 00 F1" << none
            << false;
        QTest::newRow("553 fixed colour") << Call([](Hid_Thread &h) { return h.hid553_0CH_SetFixLEDColor(pattern()); })
                                          << "0C 01 02 03 00 00 00 ED" << none << true;
        QTest::newRow("553 stage colours, type 2 carries one colour")
            << Call([](Hid_Thread &h) { return h.hid553_10H_SetLED8StageColor(2, pattern()); }) << "10 02 04 00 00 00 00 E9"
            << patternBytes(4) + QByteArray(28, 0) << true;
        QTest::newRow("553 stage colours, other types carry eight")
            << Call([](Hid_Thread &h) { return h.hid553_10H_SetLED8StageColor(1, pattern()); }) << "10 01 18 00 00 00 00 D6"
            << patternBytes(24) + QByteArray(8, 0) << true;
        QTest::newRow("553 DPI set") << Call([](Hid_Thread &h) { return h.hid553_11H_SetDPISet(5, pattern()); })
                                     << "11 05 08 00 00 00 00 E1" << patternBytes(8) + QByteArray(24, 0) << true;
        QTest::newRow("553 key matrix, 64 bytes")
            << Call([](Hid_Thread &h) { return h.hid553_12H_SetKeyMatrix(pattern(), 3); }) << "12 03 40 08 00 00 00 A2"
            << patternBytes(64) << true;
        QTest::newRow("553 macro") << Call([](Hid_Thread &h) { return h.hid553_13H_SetMacroKey(16, pattern()); })
                                   << "13 10 80 00 00 00 00 5C" << patternBytes(128) << true;
        QTest::newRow("560 key options, quick")
            << Call([](Hid_Thread &h) { return h.hid560_01H_SetKeyboardoption(0x18, 0x20); }) << "01 18 20 00 00 00 00 C6"
            << none << false;
        QTest::newRow("560 current profile, quick")
            << Call([](Hid_Thread &h) { return h.hid560_02H_SetCurrentProfile(3); }) << "02 03 00 00 00 00 00 FA" << none
            << false;
        QTest::newRow("560 profile image") << Call([](Hid_Thread &h) { return h.hid560_0CH_setProfile(pattern(), 2); })
                                           << "0C 02 80 00 00 00 00 71" << patternBytes(128) << true;
        QTest::newRow("560 key matrix padded to 128 bytes")
            << Call([](Hid_Thread &h) { return h.hid560_0DH_SetKeyMatrix(pattern(), 1); }) << "0D 01 80 00 00 00 00 71"
            << patternBytes(64) + QByteArray(64, 0) << true;
    }
    void settersFrameTheirBlockAndData()
    {
        QFETCH(Call, call);
        QFETCH(QString, block);
        QFETCH(QByteArray, data);
        QFETCH(bool, settle);

        LinkFixture link;
        // Each setter reports success when the link was free and the command went out.
        QVERIFY(call(link.hid));

        const QList<VirtualCommand> sent = link.mouse.commands();
        QCOMPARE(link.blocks(), QStringList{block});
        // The checksum is verified on the mouse's side, not only by the block text.
        QVERIFY(sent.first().checksumOk);
        QCOMPARE(sent.first().data, data);
        // A finished setter must release the link for the next command.
        QVERIFY(link.hid.isHidFree());

        // For a settling command the expected sleeps are 64 and 64, then one report gap per 32
        // bytes of data, then 64 and 64 more if there was data; the 128-byte macro gives 64, 64,
        // four gaps, 64, 64, and the fixed colour only 64, 64.
        QList<int> expected;
        if (settle) {
            expected = {64, 64};
            for (int i = 0; i < data.size() / 32; ++i)
                expected << Hid_Thread::kReportGapMs;
            if (!data.isEmpty())
                expected << 64 << 64;
        } else {
            expected = {Hid_Thread::kQuickCommandGapMs};
        }
        QCOMPARE(link.clock.takeSleeps(), expected);
    }

    // Without the gun flag one call is sent to profiles 1 to 4, with the profile in byte 1 and
    // each checksum one lower; with it, only profile 1 is sent.
    void profileValuesGoToEveryProfileUnlessGun_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<bool>("gun");
        QTest::addColumn<QStringList>("sent");

        const Call rate = [](Hid_Thread &h) { return h.hid560_03H_SetReportRate(2); };
        const Call stage = [](Hid_Thread &h) { return h.hid560_04H_SetCurrentDPI(5); };
        QTest::newRow("rate, four profiles") << rate << false
                                             << QStringList{"03 01 02 00 00 00 00 F9", "03 02 02 00 00 00 00 F8",
                                                            "03 03 02 00 00 00 00 F7", "03 04 02 00 00 00 00 F6"};
        QTest::newRow("rate, gun mouse") << rate << true << QStringList{"03 01 02 00 00 00 00 F9"};
        QTest::newRow("stage, four profiles") << stage << false
                                              << QStringList{"04 01 05 00 00 00 00 F5", "04 02 05 00 00 00 00 F4",
                                                             "04 03 05 00 00 00 00 F3", "04 04 05 00 00 00 00 F2"};
        QTest::newRow("stage, gun mouse") << stage << true << QStringList{"04 01 05 00 00 00 00 F5"};
    }
    void profileValuesGoToEveryProfileUnlessGun()
    {
        QFETCH(Call, call);
        QFETCH(bool, gun);
        QFETCH(QStringList, sent);

        LinkFixture link;
        RecordingView view;
        // The 560 family is set as a device check would set it, with the gun flag taken from the
        // row.
        link.setCaps(QStringLiteral("560"), gun);
        link.hid.setView(&view);
        call(link.hid);
        QCOMPARE(link.blocks(), sent);
        // Each block sent is followed by two sleeps.
        QCOMPARE(link.clock.takeSleeps().size(), 2 * sent.size());
    }

    // Each getter copies reply bytes in order into its outputs.
    void gettersReadReplyBytesOneToFour()
    {
        LinkFixture link;
        link.mouse.setFirmware(std::make_unique<FixedReplyFirmware>());
        Hid_Thread &h = link.hid;

        uchar a = 0, b = 0, c = 0, d = 0;
        h.hid553_83H_GetKeyboardoption(a, b, c, d);
        QCOMPARE(QList<int>({a, b, c, d}), QList<int>({0x11, 0x22, 0x33, 0x44}));

        uchar stage = 0;
        h.hid553_8BH_GetCurrentDPI(stage);
        QCOMPARE(stage, uchar(0x11));

        uchar profile = 1, current = 0;
        // The profile argument is both input and output: 01 goes into the block, then reply byte 1
        // overwrites it with 0x11.
        h.hid560_84H_GetCurrentDPI(profile, current);
        QCOMPARE(QList<int>({profile, current}), QList<int>({0x11, 0x22}));

        QCOMPARE(link.blocks(),
                 QStringList({"83 00 00 00 00 00 00 7C", "8B 00 00 00 00 00 00 74", "84 01 00 00 00 00 00 7A"}));
        // Getters wait on their replies and take no settling gaps.
        QVERIFY(link.clock.takeSleeps().isEmpty());
    }

    void readProfileFillsTheCallersBuffer()
    {
        LinkFixture link;
        link.mouse.setFirmware(std::make_unique<FixedReplyFirmware>());
        uchar image[128] = {};
        link.hid.hid560_8CH_readProfile(image, 4);
        // Byte 1 of the block carries the requested profile, 04.
        QCOMPARE(link.blocks(), QStringList{"8C 04 00 00 00 00 00 6F"});
        QCOMPARE(image[0], uchar(0x80));
        // The last image byte 0x80+127 = 0xFF shows all 128 data bytes were copied.
        QCOMPARE(image[127], uchar(0xFF));
    }

    // A fault of None marks the busy case, where the link is taken beforehand and a log line is
    // expected.
    void failedGettersLeaveTheirOutputs_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("fault");  // None: the link stays busy

        // Each call starts from outputs 0x5A and a buffer of 0x5A, and must leave them so.
        const Call get83 = [](Hid_Thread &h) {
            uchar v[4] = {0x5A, 0x5A, 0x5A, 0x5A};
            const bool taken = h.hid553_83H_GetKeyboardoption(v[0], v[1], v[2], v[3]);
            // QCOMPARE cannot be used here because it returns without a value from a lambda that
            // returns bool, so qCompare records the failure and the test body checks for it
            // afterwards.
            QTest::qCompare(QByteArray(reinterpret_cast<char *>(v), 4), QByteArray(4, 0x5A), "outputs", "as they were", __FILE__, __LINE__);
            return taken;
        };
        const Call get8B = [](Hid_Thread &h) {
            uchar v = 0x5A;
            const bool taken = h.hid553_8BH_GetCurrentDPI(v);
            QTest::qCompare(v, uchar(0x5A), "outputs", "as they were", __FILE__, __LINE__);
            return taken;
        };
        const Call get81 = [](Hid_Thread &h) {
            uchar v[2] = {0x5A, 0x5A};
            const bool taken = h.hid560_81H_GetKeyboardoption(v[0], v[1]);
            QTest::qCompare(QByteArray(reinterpret_cast<char *>(v), 2), QByteArray(2, 0x5A), "outputs", "as they were", __FILE__, __LINE__);
            return taken;
        };
        const Call get82 = [](Hid_Thread &h) {
            uchar v = 0x5A;
            const bool taken = h.hid560_82H_GetCurrentProfile(v);
            QTest::qCompare(v, uchar(0x5A), "outputs", "as they were", __FILE__, __LINE__);
            return taken;
        };
        const Call get84 = [](Hid_Thread &h) {
            uchar v[2] = {0x5A, 0x5A};
            const bool taken = h.hid560_84H_GetCurrentDPI(v[0], v[1]);
            QTest::qCompare(QByteArray(reinterpret_cast<char *>(v), 2), QByteArray(2, 0x5A), "outputs", "as they were", __FILE__, __LINE__);
            return taken;
        };
        const Call get8C = [](Hid_Thread &h) {
            uchar image[128];
            std::fill(image, image + 128, uchar(0x5A));
            const bool taken = h.hid560_8CH_readProfile(image, 1);
            QTest::qCompare(QByteArray(reinterpret_cast<char *>(image), 128), QByteArray(128, 0x5A), "outputs", "as they were", __FILE__, __LINE__);
            return taken;
        };
        const int busy = int(VirtualMouse::Fault::None);
        // The expected lines are matched exactly as the getters log them, including the "8BH" and
        // lower-case "8c" spellings.
        QTest::newRow("83 busy") << get83 << "cmd Failed 83" << busy;
        QTest::newRow("8B busy") << get8B << "cmd Failed 8BH" << busy;
        QTest::newRow("81 busy") << get81 << "cmd Failed 81" << busy;
        QTest::newRow("82 busy") << get82 << "cmd Failed 82" << busy;
        QTest::newRow("84 busy") << get84 << "cmd Failed 84" << busy;
        QTest::newRow("8C busy") << get8C << "cmd Failed 8c" << busy;
        // A cut-short reply or a missing data phase fails without logging anything, so no line is
        // expected.
        QTest::newRow("83 cut-short reply") << get83 << QString() << int(VirtualMouse::Fault::ShortRead);
        QTest::newRow("84 cut-short reply") << get84 << QString() << int(VirtualMouse::Fault::ShortRead);
        QTest::newRow("8C data never comes") << get8C << QString() << int(VirtualMouse::Fault::NoAnswer);
    }
    void failedGettersLeaveTheirOutputs()
    {
        QFETCH(Call, call);
        QFETCH(QString, line);
        QFETCH(int, fault);

        LinkFixture link;
        link.mouse.setFirmware(std::make_unique<FixedReplyFirmware>());
        const bool busy = fault == int(VirtualMouse::Fault::None);
        if (busy) {
            // The link is taken first so that the call finds it busy; ignoreMessage also fails the
            // test if that exact debug line never comes.
            QVERIFY(link.hid.waitHidFree());
            QTest::ignoreMessage(QtDebugMsg, line.toLatin1().constData());
        } else {
            link.mouse.setFault(VirtualMouse::Fault(fault));
        }
        const bool taken = call(link.hid);
        // A failure recorded inside the lambda would otherwise be followed by checks that only add
        // noise.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!taken);
        // Only the busy case sends nothing; fault cases reach the mouse before failing.
        if (busy)
            QVERIFY(link.mouse.commands().isEmpty());
    }

    void busySettersLogTheirLineAndSendNothing_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("line");
        QTest::newRow("553 report rate") << Call([](Hid_Thread &h) { return h.hid553_01H_SetReportRate(1); })
                                         << "cmd Failed 01";
        QTest::newRow("553 current DPI") << Call([](Hid_Thread &h) { return h.hid553_0BH_SetCurrentDPI(1); })
                                         << "cmd Failed 0B";
        QTest::newRow("560 macro") << Call([](Hid_Thread &h) { return h.hid560_0FH_SetMacroKey(1, pattern()); })
                                   << "cmd Failed 0F";
    }
    // As with the getters, a busy link must give false, log the command's line, and leave the
    // mouse with no commands.
    void busySettersLogTheirLineAndSendNothing()
    {
        QFETCH(Call, call);
        QFETCH(QString, line);
        LinkFixture link;
        QVERIFY(link.hid.waitHidFree());
        QTest::ignoreMessage(QtDebugMsg, line.toLatin1().constData());
        QVERIFY(!call(link.hid));
        QVERIFY(link.mouse.commands().isEmpty());
    }
};

QTEST_GUILESS_MAIN(CommandsTest)
#include "tst_commands.moc"
