// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandrows.h"
#include "linkfixture.h"
#include "profileimages.h"
#include "recordingview.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// 1, 2, 3, ... as a caller's buffer of n bytes.
QByteArray pattern(int n)
{
    // Values run 1, 2, 3 ... so a byte that lands in the wrong place shows by its value; the calls
    // here ask for at most 128 bytes, so no value wraps past 255.
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes += char(i + 1);
    return bytes;
}

// Every query is answered with code, 11 22 33 44 and, for a data phase, 128 bytes 80 81 82 ...
class FixedReplyFirmware : public VirtualFirmware
{
public:
    void command(const QByteArray &block, QByteArray &reply, QByteArray &input) override
    {
        // The reply always starts with the block's own code byte, so whichever row asks, a query
        // reads back 11 22 33 44 as its values.
        reply = block.left(1) + QByteArray::fromHex("11223344");
        seal(reply);
        // Cleared first so that only 0x8C, the profile read, gets a data phase; every other query
        // comes back with no input bytes.
        input.clear();
        if (uchar(block.at(0)) == 0x8C) {
            for (int i = 0; i < 128; ++i)
                input += char(0x80 + i);
        }
    }
};

} // namespace

// Each family's command table, row by row, as the mouse receives it: the block, the data phase,
// the waits of its transfer mode, and what a query hands back.
class CommandsTest : public QObject
{
    Q_OBJECT

private:
    // The rows the tables below cover, so that a row added without a case fails.
    QSet<QString> m_covered;

private slots:
    // Each row gives the arguments and the one block the mouse must receive. The last byte of
    // every block is 0xFF less the sum of the seven before it: 01 + 08 = 09 gives F6, and 12 + 03
    // + 40 + 08 = 5D gives A2. settle says whether the row's transfer mode waits around the block,
    // as the sleeps checked below show.
    void settersFrameTheirBlockAndData_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<CommandArgs>("args");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("settle");

        // An empty data column: the row sends its block with no data phase.
        const QByteArray none;
        const auto row = [&](const char *name, const CommandArgs &args, const char *block, const QByteArray &data,
                             bool settle) { QTest::newRow(name) << QString::fromLatin1(name) << args << block << data << settle; };
        row("hid553_01H_SetReportRate", {byteArg(8)}, "01 08 00 00 00 00 00 F6", none, true);
        row("hid553_02H_SetCurrentKeyMatrix", {byteArg(2)}, "02 02 00 00 00 00 00 FB", none, true);
        row("hid553_03H_SetKeyboardoption", {byteArg(1), byteArg(2), byteArg(3), byteArg(4)}, "03 01 02 03 04 00 00 F2",
            none, false);
        // The gun values start at block byte 2.
        row("hid553_04H_SetGunData", {byteArg(1), byteArg(2), byteArg(3), byteArg(4)}, "04 00 01 02 03 04 00 F1", none,
            false);
        row("hid553_0BH_SetCurrentDPI", {byteArg(3)}, "0B 03 00 00 00 00 00 F1", none, true);
        row("hid553_0CH_SetFixLEDColor", {pattern(3)}, "0C 01 02 03 00 00 00 ED", none, true);
        row("hid553_0DH_SetRGBLedEffect", {byteArg(1), byteArg(2), byteArg(3)}, "0D 01 02 03 00 00 00 EC", none, true);
        // Byte 2 is the length, 0x18 = 24, while the data phase is padded with 0 to 32 bytes.
        row("hid553_10H_SetLED8StageColor", {byteArg(1), pattern(24)}, "10 01 18 00 00 00 00 D6",
            pattern(24) + QByteArray(8, 0), true);
        // Eight DPI bytes, padded in the same way to a 32-byte data phase.
        row("hid553_11H_SetDPISet", {byteArg(5), pattern(8)}, "11 05 08 00 00 00 00 E1", pattern(8) + QByteArray(24, 0),
            true);
        // The 64-byte matrix goes out whole, with 0x40 as its length in byte 2 and the profile in
        // byte 1.
        row("hid553_12H_SetKeyMatrix", {pattern(64), byteArg(3)}, "12 03 40 08 00 00 00 A2", pattern(64), true);
        row("hid553_13H_SetMacroKey", {byteArg(16), pattern(128)}, "13 10 80 00 00 00 00 5C", pattern(128), true);
        row("hid560_01H_SetKeyboardoption", {byteArg(0x18), byteArg(0x20)}, "01 18 20 00 00 00 00 C6", none, false);
        row("hid560_02H_SetCurrentProfile", {byteArg(3)}, "02 03 00 00 00 00 00 FA", none, false);
        // A 560 profile image is 128 bytes, 0x80 in byte 2, with the profile number in byte 1.
        row("hid560_0CH_setProfile", {pattern(128), byteArg(2)}, "0C 02 80 00 00 00 00 71", pattern(128), true);
        // The 560 controller takes key matrices in 128-byte blocks.
        row("hid560_0DH_SetKeyMatrix", {pattern(64), byteArg(1)}, "0D 01 80 00 00 00 00 71",
            pattern(64) + QByteArray(64, 0), true);
        row("hid560_0FH_SetMacroKey", {byteArg(1), pattern(128)}, "0F 01 80 00 00 00 00 6F", pattern(128), true);
        // Type 2 carries a single colour, and a short buffer is filled with 0.
        QTest::newRow("hid553_10H_SetLED8StageColor, type 2")
            << "hid553_10H_SetLED8StageColor" << CommandArgs{byteArg(2), pattern(24)} << "10 02 04 00 00 00 00 E9"
            << pattern(4) + QByteArray(28, 0) << true;
        // Two bytes are given for a 64-byte matrix: the rest of the data phase is 0, and the block
        // still says 0x40.
        QTest::newRow("hid553_12H_SetKeyMatrix, short buffer")
            << "hid553_12H_SetKeyMatrix" << CommandArgs{pattern(2), byteArg(1)} << "12 01 40 08 00 00 00 A4"
            << pattern(2) + QByteArray(62, 0) << true;
    }
    // Runs the row on a fresh link and checks that the mouse got exactly one block with a good
    // checksum, the data phase byte for byte, and that the link is free again afterwards.
    void settersFrameTheirBlockAndData()
    {
        QFETCH(QString, name);
        QFETCH(CommandArgs, args);
        QFETCH(QString, block);
        QFETCH(QByteArray, data);
        QFETCH(bool, settle);
        // Recorded so that everyRowIsCovered finds a case for this row; the other tests that add
        // to m_covered do the same.
        m_covered << name;

        LinkFixture link;
        QVERIFY(runRow(link.hid, name, args));

        const QList<VirtualCommand> sent = link.mouse.commands();
        QCOMPARE(link.blocks(), QStringList{block});
        QVERIFY(sent.first().checksumOk);
        QCOMPARE(sent.first().data, data);
        QVERIFY(link.hid.isHidFree());

        // Settling rows wait 64 twice before the block, then one report gap per 32 data bytes,
        // then 64 twice more if there was data. SetMacroKey's 128 bytes give 64, 64, four gaps,
        // 64, 64; SetReportRate gives only 64, 64. Quick rows wait one short gap.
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

    // Rate and stage on the 560: without recoil each goes to profiles 1 to 4 in turn, and with it
    // only to profile 1. The profile sits in byte 1 and the value in byte 2.
    void profileValuesGoToEveryProfileUnlessGun_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("gun");
        QTest::addColumn<QStringList>("sent");

        const QString rate = QStringLiteral("hid560_03H_SetReportRate");
        const QString stage = QStringLiteral("hid560_04H_SetCurrentDPI");
        QTest::newRow("rate, four profiles") << rate << 2 << false
                                             << QStringList{"03 01 02 00 00 00 00 F9", "03 02 02 00 00 00 00 F8",
                                                            "03 03 02 00 00 00 00 F7", "03 04 02 00 00 00 00 F6"};
        QTest::newRow("rate, gun mouse") << rate << 2 << true << QStringList{"03 01 02 00 00 00 00 F9"};
        QTest::newRow("stage, four profiles") << stage << 5 << false
                                              << QStringList{"04 01 05 00 00 00 00 F5", "04 02 05 00 00 00 00 F4",
                                                             "04 03 05 00 00 00 00 F3", "04 04 05 00 00 00 00 F2"};
        QTest::newRow("stage, gun mouse") << stage << 5 << true << QStringList{"04 01 05 00 00 00 00 F5"};
    }
    void profileValuesGoToEveryProfileUnlessGun()
    {
        QFETCH(QString, name);
        QFETCH(int, value);
        QFETCH(bool, gun);
        QFETCH(QStringList, sent);
        m_covered << name;

        LinkFixture link;
        RecordingView view;
        link.setCaps(QStringLiteral("560"), gun);
        link.hid.setView(&view);
        QVERIFY(runRow(link.hid, name, {byteArg(uchar(value))}));
        QCOMPARE(link.blocks(), sent);
        // Two waits for each block sent: 8 for four profiles, 2 for one.
        QCOMPARE(link.clock.takeSleeps().size(), 2 * sent.size());
    }

    // Because FixedReplyFirmware answers every query with 11 22 33 44, each out value shows which
    // reply byte it took: the first out value takes the first byte, and so on.
    void queriesHandBackTheirReply_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<CommandArgs>("args");
        QTest::addColumn<QString>("block");
        QTest::addColumn<CommandArgs>("read");

        const QByteArray unset;
        QByteArray fromMouse;
        for (int i = 0; i < 128; ++i)
            fromMouse += char(0x80 + i);
        // CommandArgs(4) is four empty values, all of them outputs.
        QTest::newRow("hid553_83H_GetKeyboardoption")
            << "hid553_83H_GetKeyboardoption" << CommandArgs(4) << "83 00 00 00 00 00 00 7C"
            << CommandArgs{byteArg(0x11), byteArg(0x22), byteArg(0x33), byteArg(0x44)};
        QTest::newRow("hid553_8BH_GetCurrentDPI")
            << "hid553_8BH_GetCurrentDPI" << CommandArgs(1) << "8B 00 00 00 00 00 00 74" << CommandArgs{byteArg(0x11)};
        QTest::newRow("hid560_81H_GetKeyboardoption") << "hid560_81H_GetKeyboardoption" << CommandArgs(2)
                                                      << "81 00 00 00 00 00 00 7E"
                                                      << CommandArgs{byteArg(0x11), byteArg(0x22)};
        QTest::newRow("hid560_82H_GetCurrentProfile")
            << "hid560_82H_GetCurrentProfile" << CommandArgs(1) << "82 00 00 00 00 00 00 7D" << CommandArgs{byteArg(0x11)};
        // The profile asked for goes out in the block, and its out value is replaced by the reply.
        QTest::newRow("hid560_84H_GetCurrentDPI")
            << "hid560_84H_GetCurrentDPI" << CommandArgs{byteArg(1), unset} << "84 01 00 00 00 00 00 7A"
            << CommandArgs{byteArg(0x11), byteArg(0x22)};
        // The buffer slot starts empty and gets the 128 data-phase bytes 80 81 ... FF. The profile
        // number 4 goes out in byte 1 and is left as it was.
        QTest::newRow("hid560_8CH_readProfile")
            << "hid560_8CH_readProfile" << CommandArgs{unset, byteArg(4)} << "8C 04 00 00 00 00 00 6F"
            << CommandArgs{fromMouse, byteArg(4)};
    }
    void queriesHandBackTheirReply()
    {
        QFETCH(QString, name);
        QFETCH(CommandArgs, args);
        QFETCH(QString, block);
        QFETCH(CommandArgs, read);
        m_covered << name;

        LinkFixture link;
        link.mouse.setFirmware(std::make_unique<FixedReplyFirmware>());
        QVERIFY(runRow(link.hid, name, args));
        QCOMPARE(link.blocks(), QStringList{block});
        QCOMPARE(args, read);
        // Queries run without a single wait, unlike the settling setters above.
        QVERIFY(link.clock.takeSleeps().isEmpty());
    }

    // Every output starts as 5A, a value no reply here gives, so any overwrite shows. Busy rows
    // log their own line, with the code spelt as each row spells it (83, 8BH, 8c). The fault rows
    // cut the reply short or never send the data.
    void failedQueriesLeaveTheirOutputs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<CommandArgs>("args");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("fault");  // None: the link stays busy

        const int busy = int(VirtualMouse::Fault::None);
        const QByteArray unset(1, 0x5A);
        const CommandArgs options{unset, unset, unset, unset};
        QTest::newRow("83 busy") << "hid553_83H_GetKeyboardoption" << options << "cmd Failed 83" << busy;
        QTest::newRow("8B busy") << "hid553_8BH_GetCurrentDPI" << CommandArgs{unset} << "cmd Failed 8BH" << busy;
        QTest::newRow("81 busy") << "hid560_81H_GetKeyboardoption" << CommandArgs{unset, unset} << "cmd Failed 81" << busy;
        QTest::newRow("82 busy") << "hid560_82H_GetCurrentProfile" << CommandArgs{unset} << "cmd Failed 82" << busy;
        QTest::newRow("84 busy") << "hid560_84H_GetCurrentDPI" << CommandArgs{unset, unset} << "cmd Failed 84" << busy;
        QTest::newRow("8C busy") << "hid560_8CH_readProfile" << CommandArgs{QByteArray(128, 0x5A), byteArg(1)}
                                 << "cmd Failed 8c" << busy;
        QTest::newRow("83 cut-short reply") << "hid553_83H_GetKeyboardoption" << options << QString()
                                            << int(VirtualMouse::Fault::ShortRead);
        QTest::newRow("84 cut-short reply") << "hid560_84H_GetCurrentDPI" << CommandArgs{unset, unset} << QString()
                                            << int(VirtualMouse::Fault::ShortRead);
        QTest::newRow("8C data never comes") << "hid560_8CH_readProfile" << CommandArgs{QByteArray(128, 0x5A), byteArg(1)}
                                             << QString() << int(VirtualMouse::Fault::NoAnswer);
    }
    void failedQueriesLeaveTheirOutputs()
    {
        QFETCH(QString, name);
        QFETCH(CommandArgs, args);
        QFETCH(QString, line);
        QFETCH(int, fault);

        LinkFixture link;
        link.mouse.setFirmware(std::make_unique<FixedReplyFirmware>());
        // With no fault staged, the case is the busy link: waitHidFree is called first, so the row
        // finds the link taken, logs its line and sends nothing.
        const bool busy = fault == int(VirtualMouse::Fault::None);
        if (busy) {
            QVERIFY(link.hid.waitHidFree());
            // A plain string given to ignoreMessage must match the whole debug line exactly.
            QTest::ignoreMessage(QtDebugMsg, line.toLatin1().constData());
        } else {
            link.mouse.setFault(VirtualMouse::Fault(fault));
        }
        // A failed query must leave all its outputs alone, even those a short reply could have
        // filled.
        const CommandArgs before = args;
        QVERIFY(!runRow(link.hid, name, args));
        QCOMPARE(args, before);
        if (busy)
            QVERIFY(link.mouse.commands().isEmpty());
    }

    // These rows are not added to m_covered; the setter table above already covers them.
    void busySettersLogTheirLineAndSendNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<CommandArgs>("args");
        QTest::addColumn<QString>("line");
        QTest::newRow("553 report rate") << "hid553_01H_SetReportRate" << CommandArgs{byteArg(1)} << "cmd Failed 01";
        QTest::newRow("553 current DPI") << "hid553_0BH_SetCurrentDPI" << CommandArgs{byteArg(1)} << "cmd Failed 0B";
        QTest::newRow("560 macro") << "hid560_0FH_SetMacroKey" << CommandArgs{byteArg(1), pattern(128)}
                                   << "cmd Failed 0F";
    }
    void busySettersLogTheirLineAndSendNothing()
    {
        QFETCH(QString, name);
        QFETCH(CommandArgs, args);
        QFETCH(QString, line);
        LinkFixture link;
        QVERIFY(link.hid.waitHidFree());
        QTest::ignoreMessage(QtDebugMsg, line.toLatin1().constData());
        QVERIFY(!runRow(link.hid, name, args));
        QVERIFY(link.mouse.commands().isEmpty());
    }

    // Values that do not fit the row are a caller's mistake: named, and nothing goes out.
    void valuesThatDoNotFitSendNothing_data()
    {
        // SetRGBLedEffect takes three values, SetCurrentProfile one, SetReportRate one byte and
        // SetFixLEDColor a three-byte buffer. Each case breaks just one of these.
        QTest::addColumn<QString>("name");
        QTest::addColumn<CommandArgs>("args");
        QTest::newRow("a value missing") << "hid553_0DH_SetRGBLedEffect" << CommandArgs{byteArg(1), byteArg(2)};
        QTest::newRow("a value too many") << "hid560_02H_SetCurrentProfile" << CommandArgs{byteArg(1), byteArg(2)};
        QTest::newRow("a byte left empty") << "hid553_01H_SetReportRate" << CommandArgs{QByteArray()};
        QTest::newRow("a buffer too long") << "hid553_0CH_SetFixLEDColor" << CommandArgs{pattern(4)};
    }
    void valuesThatDoNotFitSendNothing()
    {
        QFETCH(QString, name);
        QFETCH(CommandArgs, args);
        LinkFixture link;
        // Either warning form is accepted: a value wrong in itself, or a wrong count such as
        // "takes 3 values, not 2", where each count is a single digit.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + name + ": .* - nothing sent$|^" + name
                                                                  + " takes \\d values, not \\d - nothing sent$"));
        QVERIFY(!runRow(link.hid, name, args));
        QVERIFY(link.mouse.commands().isEmpty());
    }

    // Both tables name their rows once, with the family and the code in the name, and every row is
    // framed by one of the tests above (which run before this one).
    void everyRowIsCovered()
    {
        for (const CommandTable *table : ProtocolDriver::allCommands()) {
            QSet<QString> names;
            QSet<uchar> codes;
            for (const CommandRow *row : table->rows) {
                const QString name = QString::fromLatin1(row->name);
                // Names read hid553_ or hid560_ followed by the code in hex: in
                // "hid553_0BH_SetCurrentDPI", mid(7, 2) is "0B", which must equal the row's code
                // 0x0B.
                QVERIFY2(name.startsWith(QStringLiteral("hid%1_").arg(QLatin1String(table->family))), row->name);
                QVERIFY2(name.mid(7, 2).toUInt(nullptr, 16) == row->code, row->name);
                // Within one table no name or code may appear twice. The same code may still
                // appear in both tables, as 0C does.
                QVERIFY2(!names.contains(name) && !codes.contains(row->code), row->name);
                names << name;
                codes << row->code;
                QVERIFY2(m_covered.contains(name), row->name);
            }
        }
    }

    // A row of the other family is refused by the driver with both families named, and not sent.
    void otherFamilysRowIsRefused_data()
    {
        // Each case names the mouse family, the row and its arguments, and the exact failure text
        // the driver returns.
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("name");
        QTest::addColumn<CommandArgs>("args");
        QTest::addColumn<QString>("failure");
        QTest::newRow("553 row on a 560") << "560" << "hid553_03H_SetKeyboardoption"
                                          << CommandArgs{byteArg(1), byteArg(2), byteArg(3), byteArg(4)}
                                          << "hid553_03H_SetKeyboardoption is a command of the 553 family; this mouse "
                                             "is of the 560 family and lacks it; nothing sent";
        QTest::newRow("560 row on a 553") << "553" << "hid560_8CH_readProfile" << CommandArgs{QByteArray(), byteArg(1)}
                                          << "hid560_8CH_readProfile is a command of the 560 family; this mouse is of "
                                             "the 553 family and lacks it; nothing sent";
        QTest::newRow("no row at all") << "553" << "hid553_99H_Nothing" << CommandArgs{}
                                       << "the 553 family has no command hid553_99H_Nothing; nothing sent";
    }
    void otherFamilysRowIsRefused()
    {
        QFETCH(QString, family);
        QFETCH(QString, name);
        QFETCH(CommandArgs, args);
        QFETCH(QString, failure);
        LinkFixture link;
        link.setCaps(family);
        ProfileImages images;
        // runRow in commandrows.h looks in either table; the driver made for these caps instead
        // checks the row against the mouse's own family before anything is sent.
        const std::unique_ptr<ProtocolDriver> driver = ProtocolDriver::create(link.hid.deviceCaps(), link.hid, images);
        const SendResult result = driver->runRow(name, args);
        // The failure text is compared whole, so its wording is part of what this test fixes.
        QCOMPARE(result.failure(), failure);
        QVERIFY(link.mouse.commands().isEmpty());
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(CommandsTest)
#include "tst_commands.moc"
