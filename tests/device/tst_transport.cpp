// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicecommand.h"
#include "linkfixture.h"

#include "cipher.h"

#include <QTest>
#include <limits>

namespace {

// Records whether the transport reached HID at all.
class CountingHidIo : public HidIo
{
public:
    // Counts the call and reports no interfaces, so any search for a mouse shows up in calls.
    QList<HidInterfaceInfo> enumerate(quint16, quint16) override
    {
        ++calls;
        return {};
    }
    // Counts the open and hands back no device; a path that reaches here still leaves calls above
    // zero.
    std::unique_ptr<HidDevice> open(const QByteArray &) override
    {
        ++calls;
        return nullptr;
    }
    QString lastError() const override { return {}; }
    // Stays 0 when the transport refuses an entry before touching HID, as the empty-path test
    // requires.
    int calls = 0;
};

// Builds a default VirtualMouseModel with only the report length and the encoded flag changed, so
// every other field keeps the fixture's defaults.
VirtualMouseModel modelWith(int reportLength, bool encoded = false)
{
    VirtualMouseModel model;
    model.reportLength = reportLength;
    model.encoded = encoded;
    return model;
}

// Answers every query with a 128-byte block 0, 1, 2, ...
class BlockFirmware : public VirtualFirmware
{
public:
    // Echoes the command block as the reply, so the reply always answers its command, and queues
    // 128 input bytes 0 to 127. At a 32-byte report length these arrive as four reports whose
    // first bytes are 0, 32, 64 and 96, and the last data byte is 127.
    void command(const QByteArray &block, QByteArray &reply, QByteArray &input) override
    {
        reply = block;
        input.clear();
        for (int i = 0; i < 128; ++i)
            input += char(i);
    }
};

// Counts the opens that reach the mouse.
class OpenCountingIo : public HidIo
{
public:
    // Keeps a reference to the mouse, which must outlive this object; every call is passed
    // straight through.
    explicit OpenCountingIo(VirtualMouse &mouse)
        : m_mouse(mouse)
    {
    }
    QList<HidInterfaceInfo> enumerate(quint16 vid, quint16 pid) override { return m_mouse.enumerate(vid, pid); }
    std::unique_ptr<HidDevice> open(const QByteArray &path) override
    {
        // Counted before the mouse is asked, so failed opens count too.
        ++opens;
        return m_mouse.open(path);
    }
    QString lastError() const override { return m_mouse.lastError(); }
    int opens = 0;

private:
    VirtualMouse &m_mouse;
};

// Virtual time as a loaded system keeps it: every transfer takes kTransferMs and every wait wakes
// kLateMs after its deadline.
class LateClock : public Clock
{
public:
    static constexpr int kTransferMs = 2;
    static constexpr int kLateMs = 1;

    // Time exists only in m_now and moves only when a wait or a transfer moves it.
    qint64 nowMs() const override { return m_now; }
    // Marks are in nanoseconds, so 5 ms becomes 5000000.
    ClockMark mark() const override { return {m_now * 1000000}; }
    // A plain sleep always oversleeps: sleepMs(64) from 10 leaves the clock at 75.
    void sleepMs(int ms) override { m_now += ms + kLateMs; }
    // Wakes at the deadline counted from since, or at once if that deadline has already passed,
    // and then kLateMs later in both cases. A deadline that lies behind m_now therefore adds only
    // the late wake-up, which is what lets chained waits avoid piling up delay.
    void sleepMsSince(ClockMark since, int ms) override
    {
        m_now = qMax(m_now, since.afterMs(ms).ns / 1000000) + kLateMs;
    }
    // Reports virtual time, so callers do not treat these waits as wall-clock time.
    bool isRealTime() const override { return false; }
    // Moves the clock by exactly ms with no late wake-up; SlowDevice uses it for transfer time.
    void pass(int ms) { m_now += ms; }

private:
    qint64 m_now = 0;
};

// Wraps one device so that every transfer, whether it succeeds or fails, costs kTransferMs on the
// shared LateClock.
class SlowDevice : public HidDevice
{
public:
    // Takes ownership of the inner device; the clock is only referenced and must outlive the
    // device.
    SlowDevice(std::unique_ptr<HidDevice> inner, LateClock &clock) : m_inner(std::move(inner)), m_clock(clock) {}
    int sendFeatureReport(const uchar *data, int length) override { return took(m_inner->sendFeatureReport(data, length)); }
    int getFeatureReport(uchar *data, int length) override { return took(m_inner->getFeatureReport(data, length)); }
    int write(const uchar *data, int length) override { return took(m_inner->write(data, length)); }
    int read(uchar *data, int length, int timeoutMs) override { return took(m_inner->read(data, length, timeoutMs)); }
    int readOrWake(uchar *data, int length, int wakeFd) override { return took(m_inner->readOrWake(data, length, wakeFd)); }
    QString errorString() const override { return m_inner->errorString(); }

private:
    // Advances the clock after the inner call has returned, then passes the result back unchanged,
    // including error values.
    int took(int result)
    {
        m_clock.pass(LateClock::kTransferMs);
        return result;
    }
    std::unique_ptr<HidDevice> m_inner;
    LateClock &m_clock;
};

// A bus on which every transfer takes its time.
class SlowBus : public HidIo
{
public:
    // Holds both the inner bus and the clock by reference; neither is owned.
    SlowBus(HidIo &inner, LateClock &clock) : m_inner(inner), m_clock(clock) {}
    QList<HidInterfaceInfo> enumerate(quint16 vendorId, quint16 productId) override
    {
        return m_inner.enumerate(vendorId, productId);
    }
    std::unique_ptr<HidDevice> open(const QByteArray &path) override
    {
        // A failed open stays null rather than being wrapped, so callers see the same failure the
        // inner bus gave.
        std::unique_ptr<HidDevice> device = m_inner.open(path);
        return device ? std::make_unique<SlowDevice>(std::move(device), m_clock) : nullptr;
    }
    QString lastError() const override { return m_inner.lastError(); }

private:
    HidIo &m_inner;
    LateClock &m_clock;
};

// Renders bytes as upper-case hex pairs separated by spaces, e.g. 0x83, 0x00 gives "83 00",
// matching the format of the wire log.
QString hex(const uchar *data, int length)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(data), length).toHex(' ').toUpper());
}

} // namespace

// Drives Hid_Thread's command, query and data-phase transfers against a virtual mouse, checking
// the wire log, the sleeps the virtual clock records, and that the link is free after every
// outcome.
class TransportTest : public QObject
{
    Q_OBJECT

private slots:
    void sendWithoutDataIsOneFeatureReport()
    {
        LinkFixture link;
        // Takes the link first, as every send or query here does; the send is expected to give it
        // back.
        QVERIFY(link.hid.waitHidFree());
        link.command({0x01, 0x08});
        QVERIFY(link.hid.sendReport(0, true));
        // One 9-byte feature report: report id 0, then the command with checksum F6, which makes
        // the eight bytes sum to 0xFF (0x01 + 0x08 + 0xF6).
        QCOMPARE(link.wire(), QStringList{"set-feature 00 01 08 00 00 00 00 00 F6"});
        // Two 64 ms waits and nothing else, because there is no data phase.
        QCOMPARE(link.clock.takeSleeps(), (QList<int>{64, 64}));
        QVERIFY(link.hid.isHidFree());
    }

    void dataPhaseIsChunkedByReportLength_data()
    {
        QTest::addColumn<int>("reportLength");
        QTest::addColumn<int>("reports");
        QTest::newRow("64 bytes at 64") << 64 << 1;
        QTest::newRow("64 bytes at 32") << 32 << 2;
    }
    void dataPhaseIsChunkedByReportLength()
    {
        QFETCH(int, reportLength);
        QFETCH(int, reports);
        // The entry's report length sets the size of each write in the data phase.
        LinkFixture link(modelWith(reportLength));
        // The values 1 to 64 let the reassembled payload show both order and completeness.
        for (int i = 0; i < 64; ++i)
            link.hid.dataArea()[i] = uchar(i + 1);
        QVERIFY(link.hid.waitHidFree());
        link.command({0x12, 0x01, 0x40, 0x08});
        QVERIFY(link.hid.sendReport(64, true));

        const QStringList wire = link.wire();
        // One set-feature for the command, then one write per chunk: 64 bytes make one write at
        // length 64 and two at length 32.
        QCOMPARE(wire.size(), 1 + reports);
        QByteArray sent;
        for (int r = 1; r <= reports; ++r) {
            QVERIFY(wire.at(r).startsWith(QLatin1String("write 00 ")));
            // Strips "write " and parses the hex; the leading byte is the report id and is dropped
            // below.
            const QByteArray report = QByteArray::fromHex(wire.at(r).mid(6).toLatin1());
            QCOMPARE(report.size(), reportLength + 1);
            sent += report.mid(1);
        }
        QCOMPARE(sent.size(), 64);
        QCOMPARE(uchar(sent.at(0)), uchar(1));
        QCOMPARE(uchar(sent.at(63)), uchar(64));

        // Expected waits: 64 and 64 before the data, 120 after each written report, then 64 and
        // 64. With two chunks that is 64, 64, 120, 120, 64, 64.
        QList<int> schedule{64, 64};
        for (int r = 0; r < reports; ++r)
            schedule << 120;
        schedule << 64 << 64;
        QCOMPARE(link.clock.takeSleeps(), schedule);
        QCOMPARE(link.mouse.commands().last().data, sent);
    }

    // Each wait runs from the end of the transfer before it, and waits in a row chain on one
    // another's deadlines: between two transfers lies the mandated time plus only one late wake-up
    // and the next transfer itself. Marked too early, a wait would end before the mandated time
    // after its transfer; measured afresh, it would carry every earlier late wake-up.
    void waitsRunFromTheTransferBeforeThem()
    {
        // Builds the stack by hand so that the slow bus sits under the trace and the trace stamps
        // carry LateClock time.
        QTemporaryDir dir;
        LateClock clock;
        ScopedClock installed(&clock);
        VirtualMouse mouse;
        SlowBus bus(mouse, clock);
        const QString tracePath = dir.filePath(QStringLiteral("trace"));
        std::unique_ptr<WireTrace> trace(WireTrace::open(tracePath));
        TracingHidIo tracing(&bus, trace.get());
        Hid_Thread hid(&tracing);
        QList<DeviceDescriptor> devices{mouse.model().descriptor()};
        // Points the descriptor's paths at this mouse before the entry is made current.
        DeviceTable::locate(devices, mouse);
        hid.setDevices(devices);
        hid.setCurrentDeviceIndex(0);

        uchar colours[24] = {};
        hid.issue(DeviceCommand::send(0x10, {0, 24}, dataBlock(colours, 24)));  // command, settle, one report, gap, settle
        hid.issue(DeviceCommand::quick(0x03, {1, 2, 3, 4}));                   // command, short gap
        hid.issue(DeviceCommand::quick(0x03, {1, 2, 3, 4}));
        // Closes the trace before its file is read back.
        trace.reset();

        QFile file(tracePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<int> stamps;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // Lines starting with '#' are skipped; every other line begins with its time stamp in
            // ms up to the first space.
            if (!line.isEmpty() && !line.startsWith('#'))
                stamps << line.left(line.indexOf(' ')).toInt();
        }
        QList<int> between;
        for (int i = 1; i < stamps.size(); ++i)
            between << stamps.at(i) - stamps.at(i - 1);
        // extra is 3 ms: one late wake-up plus one transfer.
        const int extra = LateClock::kLateMs + LateClock::kTransferMs;
        // Four traced transfers give three gaps of 131, 251 and 11 ms. Had each wait been measured
        // afresh, every gap would also carry the late wake-ups of the waits before it.
        QCOMPARE(between, (QList<int>{128 + extra, 120 + 128 + extra, 8 + extra}));
    }

    void shortBlockIsPaddedWithZeros()
    {
        LinkFixture link;
        // Bytes past the block are set to 0xEE, so zeros in the report can only come from padding
        // and not from whatever the data area held before.
        std::fill(link.hid.dataArea(), link.hid.dataArea() + 64, uchar(0xEE));
        QVERIFY(link.hid.waitHidFree());
        link.command({0x10, 0x00, 24});
        QVERIFY(link.hid.sendReport(24, true));
        // 24 block bytes, then the remaining 8 of the 32-byte report are zero.
        const QByteArray report = QByteArray::fromHex(link.wire().at(1).mid(6).toLatin1());
        // Byte 0 is the report id, so the block starts at index 1 and the padding at 25.
        QCOMPARE(report.mid(1, 24), QByteArray(24, char(0xEE)));
        QCOMPARE(report.mid(25), QByteArray(8, '\0'));
    }

    void emptyCommandPathFailsAtOnceWithoutHid()
    {
        // The counting bus makes any attempt to reach HID visible.
        CountingHidIo io;
        Hid_Thread hid(&io);
        DeviceDescriptor absent;
        hid.setDevices({absent});
        hid.setCurrentDeviceIndex(0);
        // Installed after the thread is built; it records every sleep the send and the query would
        // take.
        VirtualClock clock;
        ScopedClock installed(&clock);

        QVERIFY(hid.waitHidFree());
        QVERIFY(!hid.sendReport(64, true));
        QVERIFY(hid.isHidFree());
        QVERIFY(hid.waitHidFree());
        QVERIFY(!hid.queryReport(128));
        QVERIFY(hid.isHidFree());
        QCOMPARE(io.calls, 0);
        // No time passes: the refusal happens before any wait of the schedule.
        QVERIFY(clock.takeSleeps().isEmpty());
    }

    // The data phase's buffers are sized from the entry's report length: a length no mouse has is
    // refused before anything is allocated or written, and the link is given back.
    void dataPhaseNeedsAReportSizeOfTheMice_data()
    {
        QTest::addColumn<int>("reportLength");
        QTest::newRow("0") << 0;
        QTest::newRow("48") << 48;
        QTest::newRow("largest int") << std::numeric_limits<int>::max();
    }
    void dataPhaseNeedsAReportSizeOfTheMice()
    {
        QFETCH(int, reportLength);
        LinkFixture link;
        QList<DeviceDescriptor> devices = link.hid.devices();
        // 0, 48 and the largest int are all lengths that no mouse model here uses.
        devices[0].reportLength = reportLength;
        link.hid.setDevices(devices);

        QVERIFY(link.hid.waitHidFree());
        link.command({0x13, 0x01, 0x80});
        QVERIFY(!link.hid.sendReport(128, true));
        QVERIFY(link.hid.waitHidFree());
        link.command({0x8C, 0x01});
        QVERIFY(!link.hid.queryReport(128));
        QVERIFY(link.hid.isHidFree());
        const QStringList wire = link.wire();
        // Both command phases still run, and the query reads its reply, but neither the write nor
        // the read of a data phase ever starts.
        QCOMPARE(wire.size(), 3);
        QVERIFY(wire.at(0).startsWith(QLatin1String("set-feature 00 13")));
        QVERIFY(wire.at(1).startsWith(QLatin1String("set-feature 00 8C")));
        QVERIFY(wire.at(2).startsWith(QLatin1String("get-feature")));
    }

    void queryWithoutDataReadsTheReply()
    {
        LinkFixture link;
        QVERIFY(link.hid.waitHidFree());
        link.command({0x83});
        // A query with a data length of 0 is only the command plus one reply read, with no waits.
        QVERIFY(link.hid.queryReport(0));
        QCOMPARE(link.wire().size(), 2);
        QVERIFY(link.wire().at(0).startsWith(QLatin1String("set-feature")));
        QVERIFY(link.wire().at(1).startsWith(QLatin1String("get-feature")));
        // The plain virtual firmware echoes the command.
        QCOMPARE(hex(link.hid.replyReport() + 1, 2), QStringLiteral("83 00"));
        QVERIFY(link.clock.takeSleeps().isEmpty());
    }

    void encodedCommandCarriesThePlainChecksum()
    {
        LinkFixture link(modelWith(32, true));
        QVERIFY(link.hid.waitHidFree());
        link.command({0x0B, 0x02});
        QVERIFY(link.hid.sendReport(0, true));

        // The checksum is taken over the plain bytes, and only then is the whole block scrambled
        // in place with the loaded secrecy code.
        uchar plain[8] = {0x0B, 0x02, 0, 0, 0, 0, 0, 0xF2};
        Cipher::scramble(plain, link.hid.secrecyCode());
        QCOMPARE(link.wire().at(0), QStringLiteral("set-feature 00 ") + hex(plain, 8));
        // The mouse unscrambles the block and finds both the checksum and the plain bytes intact.
        QVERIFY(link.mouse.commands().last().checksumOk);
        QCOMPARE(link.mouse.commands().last().block, QByteArray::fromHex("0B020000000000F2"));
    }

    void encodedReplyIsUnscrambledOnlyWithoutDataPhase()
    {
        LinkFixture link(modelWith(32, true));
        QVERIFY(link.hid.waitHidFree());
        link.command({0x83});
        QVERIFY(link.hid.queryReport(0));
        // Without a data phase the reply is handed back unscrambled.
        QCOMPARE(hex(link.hid.replyReport() + 1, 8), QStringLiteral("83 00 00 00 00 00 00 7C"));

        link.mouse.setFirmware(std::make_unique<BlockFirmware>());
        QVERIFY(link.hid.waitHidFree());
        link.command({0x8C, 0x01});
        QVERIFY(link.hid.queryReport(128));
        QCOMPARE(link.hid.dataArea()[127], uchar(127));
        const QStringList wire = link.wire();
        // The first query's two transfers, then the second query's set-feature, get-feature and
        // four reads of 32 bytes.
        QCOMPARE(wire.size(), 2 + 2 + 4);
        const QString received = wire.at(3);
        QVERIFY(received.startsWith(QLatin1String("get-feature 00 ")));
        // Left exactly as the mouse sent it.
        QCOMPARE(QStringLiteral("get-feature 00 ") + hex(link.hid.replyReport() + 1, 8), received);
        // The scrambled reply does not read as the command it answers.
        QVERIFY(hex(link.hid.replyReport() + 1, 2) != QStringLiteral("8C 01"));
    }

    void unresponsiveDataPhaseFailsWithinItsBound()
    {
        LinkFixture link;
        // The mouse never answers, so the read has to end at its own time-out.
        link.mouse.setFault(VirtualMouse::Fault::NoAnswer);
        QVERIFY(link.hid.waitHidFree());
        link.command({0x8C, 0x01});
        const qint64 before = link.clock.nowMs();
        QVERIFY(!link.hid.queryReport(128));
        // Checked on the virtual clock, so the bound holds no matter how loaded the test machine
        // is.
        QVERIFY(link.clock.nowMs() - before <= Hid_Thread::kDataReadTimeoutMs);
        QVERIFY(link.hid.isHidFree());
    }

    void failedTransfersGiveTheLinkBack_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("query");
        QTest::newRow("write fails, send") << int(VirtualMouse::Fault::FailWrite) << false;
        QTest::newRow("write fails, query") << int(VirtualMouse::Fault::FailWrite) << true;
        QTest::newRow("short reply") << int(VirtualMouse::Fault::ShortRead) << true;
        QTest::newRow("open fails") << int(VirtualMouse::Fault::FailOpen) << false;
    }
    void failedTransfersGiveTheLinkBack()
    {
        QFETCH(int, fault);
        QFETCH(bool, query);
        LinkFixture link;
        link.mouse.setFault(VirtualMouse::Fault(fault));
        QVERIFY(link.hid.waitHidFree());
        link.command({0x83, 0x05});
        std::fill(link.hid.replyReport(), link.hid.replyReport() + 9, uchar(0xAB));
        // Every fault makes the call fail, whether it is a send with data or a query.
        QVERIFY(!(query ? link.hid.queryReport(0) : link.hid.sendReport(64, true)));
        QVERIFY(link.hid.isHidFree());
        // A command interface that fails to open is cleared from the entry.
        if (fault == int(VirtualMouse::Fault::FailOpen))
            QVERIFY(link.hid.devices().at(0).commandPath.isEmpty());
    }

    // A fault staged at transfer N of a profile read (set-feature, get-feature, four reads) fails
    // that read; the next one goes through.
    void faultAtOneTransferHitsOnlyIt_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("transfer");
        // Transfers are numbered from 1: the set-feature, the get-feature, and then the four reads
        // of 32 bytes as transfers 3 to 6.
        QTest::newRow("command not taken") << int(VirtualMouse::Fault::FailWrite) << 1;
        QTest::newRow("reply cut short") << int(VirtualMouse::Fault::ShortRead) << 2;
        QTest::newRow("no answer") << int(VirtualMouse::Fault::NoAnswer) << 3;
        QTest::newRow("late answer") << int(VirtualMouse::Fault::Late) << 4;
        QTest::newRow("input cut short") << int(VirtualMouse::Fault::ShortRead) << 6;
    }
    void faultAtOneTransferHitsOnlyIt()
    {
        QFETCH(int, fault);
        QFETCH(int, transfer);
        LinkFixture link;
        link.mouse.setFirmware(std::make_unique<BlockFirmware>());
        // The fault is staged at a single transfer number, so only the first query meets it.
        link.mouse.setFault(VirtualMouse::Fault(fault), transfer);
        for (bool expected : {false, true}) {
            QVERIFY(link.hid.waitHidFree());
            link.command({0x8C, 0x01});
            QCOMPARE(link.hid.queryReport(128), expected);
            QVERIFY(link.hid.isHidFree());
        }
        // The second, clean query has filled the data area again, right up to its last byte.
        QCOMPARE(link.hid.dataArea()[127], uchar(127));
    }

    // A reply that does not answer its command fails the query, before any data phase, plain or
    // scrambled; the next query takes the mouse's answer again.
    void corruptedReplyFailsTheQuery_data()
    {
        QTest::addColumn<bool>("encoded");
        QTest::addColumn<int>("dataLength");
        QTest::newRow("plain") << false << 0;
        QTest::newRow("plain, with data") << false << 128;
        QTest::newRow("encoded") << true << 0;
        QTest::newRow("encoded, with data") << true << 128;
    }
    void corruptedReplyFailsTheQuery()
    {
        QFETCH(bool, encoded);
        QFETCH(int, dataLength);
        VirtualMouseModel model = modelWith(32, encoded);
        // The 560 family is chosen explicitly for this check.
        model.family = QStringLiteral("560");
        LinkFixture link(model);
        // Corrupts transfer 2, the reply to the command.
        link.mouse.setFault(VirtualMouse::Fault::Corrupt, 2);
        const uchar code = dataLength ? 0x8C : 0x83;
        QVERIFY(link.hid.waitHidFree());
        link.command({code});
        QVERIFY(!link.hid.queryReport(dataLength));
        QVERIFY(link.hid.isHidFree());
        // No read of a data phase appears, so the mismatch is caught before one begins.
        QCOMPARE(link.wire().filter(QStringLiteral("read ")).size(), 0);
        QVERIFY(link.hid.waitHidFree());
        link.command({code});
        QVERIFY(link.hid.queryReport(dataLength));
    }

    void replugMovesTheMouseToNewPaths()
    {
        VirtualMouse mouse;
        const QByteArray before = mouse.commandPath();
        // A handle opened before the replug keeps pointing at the old paths.
        const std::unique_ptr<HidDevice> handle = mouse.open(before);
        mouse.setFault(VirtualMouse::Fault::Replug, 1);
        const uchar report[9] = {};
        // The staged replug fails the very first transfer on that handle with -1.
        QCOMPARE(handle->sendFeatureReport(report, 9), -1);
        QVERIFY(mouse.isPlugged());
        QVERIFY(mouse.commandPath() != before);
        QVERIFY(!mouse.open(before));
        QVERIFY(mouse.open(mouse.commandPath()));

        mouse.setSecondMouse(true);
        // With a second mouse, enumeration returns four interfaces, and each of them opens.
        QCOMPARE(mouse.enumerate(0, 0).size(), 4);
        for (const HidInterfaceInfo &found : mouse.enumerate(0, 0))
            QVERIFY(mouse.open(found.path));
    }

    // As hidraw does: every open file has a queue of its own, which gets the input reports sent
    // while it is open and starts empty.
    void inputReportsReachOnlyTheFilesOpenWhenSent()
    {
        VirtualClock clock;
        ScopedClock installed(&clock);
        VirtualMouse mouse;
        mouse.setFirmware(std::make_unique<BlockFirmware>());
        const std::unique_ptr<HidDevice> asking = mouse.open(mouse.commandPath());
        const std::unique_ptr<HidDevice> watching = mouse.open(mouse.commandPath());
        const uchar query[9] = {0x00, 0x8C, 0x01};
        QCOMPARE(asking->sendFeatureReport(query, 9), 9);
        // Opened after the query was sent, so its queue starts empty.
        const std::unique_ptr<HidDevice> late = mouse.open(mouse.commandPath());

        uchar report[33] = {};
        // A time-out of 0 returns at once; 0 bytes means that nothing is queued.
        QCOMPARE(late->read(report, 33, 0), 0);
        for (HidDevice *file : {asking.get(), watching.get()}) {
            for (int n = 0; n < 4; ++n) {
                QCOMPARE(file->read(report, 33, 0), 32);
                // Each read returns 32 data bytes without the report id, so the n-th report begins
                // with n * 32.
                QCOMPARE(report[0], uchar(n * 32));
            }
            QCOMPARE(file->read(report, 33, 0), 0);
        }
        // Nothing of the command interface reaches the event interface.
        const std::unique_ptr<HidDevice> events = mouse.open(mouse.eventPath());
        // The second query feeds the files that are already open, but not the event interface.
        QCOMPARE(asking->sendFeatureReport(query, 9), 9);
        QCOMPARE(events->read(report, 33, 0), 0);
    }

    // One open file carries a whole command, so the input reports of a data phase are not lost
    // with a file closed in between.
    void eachCommandOpensTheCommandInterfaceOnce_data()
    {
        QTest::addColumn<bool>("query");
        QTest::newRow("query with a data phase") << true;
        QTest::newRow("send with a data phase") << false;
    }
    void eachCommandOpensTheCommandInterfaceOnce()
    {
        QFETCH(bool, query);
        VirtualClock clock;
        ScopedClock installed(&clock);
        VirtualMouse mouse;
        mouse.setFirmware(std::make_unique<BlockFirmware>());
        OpenCountingIo io(mouse);
        Hid_Thread hid(&io);
        QList<DeviceDescriptor> devices{mouse.model().descriptor()};
        DeviceTable::locate(devices, mouse);
        hid.setDevices(devices);
        hid.setCurrentDeviceIndex(0);
        QVERIFY(hid.waitHidFree());
        hid.commandReport()[1] = 0x8C;
        // The checksum covers the eight command bytes that follow the report id.
        hid.commandReport()[8] = hid.hidCS(hid.commandReport() + 1);
        QVERIFY(query ? hid.queryReport(128) : hid.sendReport(128, true));
        // The send and the data phase both use one handle, whether the data are read or written.
        QCOMPARE(io.opens, 1);
        if (query)
            QCOMPARE(hid.dataArea()[127], uchar(127));
    }

    void busyLinkWaitsThenGivesUp()
    {
        LinkFixture link;
        QVERIFY(link.hid.waitHidFree());
        // A second take without any release polls the link 255 times, 8 ms apart, for 2040 ms of
        // virtual time in all, and then gives up.
        QVERIFY(!link.hid.waitHidFree());
        const QList<int> sleeps = link.clock.takeSleeps();
        QCOMPARE(sleeps.size(), 255);
        QVERIFY(std::all_of(sleeps.cbegin(), sleeps.cend(), [](int ms) { return ms == 8; }));
    }

    void secrecyCodeNeedsExactlySixCharacters()
    {
        Hid_Thread hid;
        // Exactly six characters are accepted.
        QVERIFY(hid.loadSecrecyCode(QStringLiteral("5A3C91")));
        QVERIFY(!hid.loadSecrecyCode(QStringLiteral("ABCDE")));
        QVERIFY(!hid.loadSecrecyCode(QStringLiteral("ABCDEFG")));
        // The code is kept as eight bytes: a leading 0, the six characters, and a trailing 0. The
        // two rejected loads leave the earlier code as it was.
        const uchar expected[8] = {0, '5', 'A', '3', 'C', '9', '1', 0};
        QVERIFY(std::equal(expected, expected + 8, hid.secrecyCode()));
    }
};

// Runs under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TransportTest)
#include "tst_transport.moc"
