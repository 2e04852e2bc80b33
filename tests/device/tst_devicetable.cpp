// SPDX-License-Identifier: GPL-3.0-or-later
#include "describedmouse.h"
#include "devicecheck.h"
#include "devicedescription.h"
#include "devicetable.h"
#include "emulation.h"
#include "hid_thread.h"
#include "virtualmouse.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Several virtual mice behind one HidIo, so that a table can find more than one device.
class MiceIo : public HidIo
{
public:
    // Returns the interfaces whose vendor and product ids both match, in the order they were
    // listed; the scan tests depend on that order when two interfaces of one entry share an
    // identity.
    QList<HidInterfaceInfo> enumerate(quint16 vid, quint16 pid) override
    {
        // Counted on every call, so a table with no entries can be shown to have caused no
        // enumeration at all.
        ++enumerations;
        QList<HidInterfaceInfo> all;
        for (const HidInterfaceInfo &itf : interfaces) {
            if (itf.vendorId == vid && itf.productId == pid)
                all << itf;
        }
        return all;
    }
    // Paths listed in denied or broken refuse to open; the others open.
    std::unique_ptr<HidDevice> open(const QByteArray &path) override
    {
        // Set on every open, so lastOpenDenied describes only the latest attempt; a later
        // successful open clears it.
        m_denied = denied.contains(path);
        if (m_denied || broken.contains(path)) {
            // Gives texts such as "permission denied on /dev/hidraw0", which the check prefixes
            // with the interface kind, as the data rows of firstUsableEntryIsSelected expect.
            m_error = QStringLiteral("%1 on %2").arg(m_denied ? "permission denied" : "I/O error", path);
            return nullptr;
        }
        // An opened path yields a device whose calls all return -1, so nothing beyond opening can
        // succeed through it.
        return std::make_unique<ClosedDevice>();
    }
    QString lastError() const override { return m_error; }
    bool lastOpenDenied() const override { return m_denied; }

    // What enumerate reports; denied and broken are matched against the path by exact byte
    // content.
    QList<HidInterfaceInfo> interfaces;
    QList<QByteArray> denied;
    QList<QByteArray> broken;
    int enumerations = 0;

private:
    // The check only opens and closes; nothing is sent.
    struct ClosedDevice : HidDevice
    {
        int sendFeatureReport(const uchar *, int) override { return -1; }
        int getFeatureReport(uchar *, int) override { return -1; }
        int write(const uchar *, int) override { return -1; }
        int read(uchar *, int, int) override { return -1; }
        int readOrWake(uchar *, int, int) override { return -1; }
        QString errorString() const override { return {}; }
    };
    bool m_denied = false;
    QString m_error;
};

// Field order follows HidInterfaceInfo's aggregate layout: path, vendor id, product id, usage
// page, usage.
HidInterfaceInfo itf(const char *path, quint16 vid, quint16 pid, quint16 page, quint16 usage)
{
    return {QByteArray(path), vid, pid, page, usage};
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a DeviceDescriptor through data rows.
Q_DECLARE_METATYPE(DeviceDescriptor)

class DeviceTableTest : public QObject
{
    Q_OBJECT

private:
    // One directory per test object holds every table file written here; it is removed with the
    // object.
    QTemporaryDir m_dir;

    // Writes the text to a new file per call (apConfig1.bin, then apConfig2.bin, ...); the static
    // counter keeps names from colliding, so paths returned earlier stay valid for the whole run.
    QString table(const QString &ini)
    {
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("apConfig%1.bin").arg(++n));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(ini.toUtf8());
        return path;
    }

private slots:
    // Entry 0 shows the defaults and hex rules: no type reads -1, "zz12" is not hex so pid reads
    // 0, "1ff00" keeps only its low 16 bits 0xff00, a missing reportLength reads 32, and a missing
    // sCode reads "5A3C91". Paths stay empty because load only reads the file; scanning fills
    // them.
    void entryDefaultsAndHexRules()
    {
        const QString path = table(QStringLiteral("[common]\ndeviceCount=2\n"
                                                  "[0]\nvid=04d9\npid=zz12\nusagePage=1ff00\n"
                                                  "[1]\ntype=1\nreportLength=64\nisEncode=true\nsCode=ABCDE\n"));
        const QList<DeviceDescriptor> devices = DeviceTable::load(path);
        QCOMPARE(devices.size(), 2);
        const DeviceDescriptor &first = devices.at(0);
        QCOMPARE(first.type, -1);
        QCOMPARE(first.vid, quint16(0x04d9));
        QCOMPARE(first.pid, quint16(0));          // not hexadecimal
        QCOMPARE(first.usagePage, quint16(0xff00)); // low 16 bits
        QCOMPARE(first.reportLength, 32);
        QCOMPARE(first.isEncode, false);
        QCOMPARE(first.sCode, QStringLiteral("5A3C91"));
        QVERIFY(first.commandPath.isEmpty() && first.eventPath.isEmpty());
        QCOMPARE(devices.at(1).type, 1);
        QCOMPARE(devices.at(1).reportLength, 64);
        QVERIFY(devices.at(1).isEncode);
    }

    // Neither a missing file nor a file without the [common] count yields entries.
    void missingTableOrCountReadsAsEmpty()
    {
        QVERIFY(DeviceTable::load(m_dir.filePath(QStringLiteral("absent.bin"))).isEmpty());
        QVERIFY(DeviceTable::load(table(QStringLiteral("[0]\nvid=04d9\n"))).isEmpty());
        // A count beyond the groups the file has reads only what is there.
        QTest::ignoreMessage(QtWarningMsg, "the device table announces 99999999999 entries but holds 1 numbered groups - only those are read");
        // The warning repeats the count as written, but the result is bounded by the numbered
        // groups actually present, here 1.
        QCOMPARE(DeviceTable::load(table(QStringLiteral("[common]\ndeviceCount=99999999999\n[0]\nvid=04d9\n"))).size(), 1);

        MiceIo io;
        // With a count of 0 the scan selects nothing and never enumerates, so io.enumerations
        // stays 0.
        const DeviceScan scan = scanDevices(table(QStringLiteral("[common]\ndeviceCount=0\n")), io);
        QCOMPARE(scan.selected, -1);
        QCOMPARE(io.enumerations, 0);
    }

    // usagePage and usage identify an entry's command interface, usagePage2 and usage2 its event
    // interface.
    void lowerSectionWinsAndLastInterfaceMatches()
    {
        const QString path = table(QStringLiteral(
            "[common]\ndeviceCount=3\n"
            "[0]\nvid=1111\npid=0001\nusagePage=ff00\nusage=ff00\nusagePage2=ff01\nusage2=ff01\n"
            "[1]\nvid=04d9\npid=8008\nusagePage=ff01\nusage=0001\nusagePage2=ff02\nusage2=0001\n"
            "[2]\nvid=04d9\npid=a1ee\nusagePage=ff00\nusage=ff00\nusagePage2=ff01\nusage2=ff01\n"));
        MiceIo io;
        io.interfaces = {
            // Entry 0: only its event interface is present, so it cannot be selected.
            itf("/dev/hidraw0", 0x1111, 0x0001, 0xff01, 0xff01),
            itf("/dev/hidraw1", 0x04d9, 0xa1ee, 0xff00, 0xff00),
            itf("/dev/hidraw2", 0x04d9, 0xa1ee, 0xff01, 0xff01),
            itf("/dev/hidraw3", 0x04d9, 0x8008, 0xff01, 0x0001),
            itf("/dev/hidraw4", 0x04d9, 0x8008, 0xff01, 0x0001),
            itf("/dev/hidraw5", 0x04d9, 0x8008, 0xff02, 0x0001),
        };
        // The scan fills paths for every entry, not just the selected one, as entry 2 shows below.
        const DeviceScan scan = scanDevices(path, io);
        QCOMPARE(scan.devices.at(0).commandPath, QByteArray());
        QCOMPARE(scan.devices.at(0).eventPath, QByteArray("/dev/hidraw0"));
        // Entry 1 wins over entry 2 although entry 2's interfaces come first in the enumeration:
        // entries are tried in section order, and entry 0 has no command path.
        QCOMPARE(scan.selected, 1);
        // hidraw3 and hidraw4 both match entry 1's command identity; the later one, hidraw4,
        // replaces the earlier.
        QCOMPARE(scan.devices.at(1).commandPath, QByteArray("/dev/hidraw4"));
        QCOMPARE(scan.devices.at(1).eventPath, QByteArray("/dev/hidraw5"));
        QCOMPARE(scan.devices.at(2).commandPath, QByteArray("/dev/hidraw1"));
    }

    // The first entry this user can open wins over an earlier one that is there but not usable;
    // with none usable the first one found is selected and says why.
    void firstUsableEntryIsSelected_data()
    {
        QTest::addColumn<QList<QByteArray>>("denied");
        QTest::addColumn<QList<QByteArray>>("broken");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("permissionDenied");
        QTest::addColumn<QString>("firstEntry");  // the state and detail the check gives entry 0
        using Paths = QList<QByteArray>;
        QTest::newRow("all usable") << Paths{} << Paths{} << 0 << false << "usable:";
        // hidraw0 is entry 0's command interface; denying it makes entry 1 (hidraw2 and hidraw3)
        // the selection, and permissionDenied stays false because a usable entry exists.
        QTest::newRow("first command denied") << Paths{"/dev/hidraw0"} << Paths{} << 1 << false
                                              << "denied:command interface: permission denied on /dev/hidraw0";
        QTest::newRow("first event denied") << Paths{"/dev/hidraw1"} << Paths{} << 1 << false
                                            << "denied:event interface: permission denied on /dev/hidraw1";
        QTest::newRow("first fails to open") << Paths{} << Paths{"/dev/hidraw0"} << 1 << false
                                             << "failed:command interface: I/O error on /dev/hidraw0";
        // hidraw1 and hidraw3 are the event interfaces of entries 0 and 1; with neither usable the
        // scan falls back to entry 0 and reports the denial.
        QTest::newRow("none usable, first denied") << Paths{"/dev/hidraw1", "/dev/hidraw3"} << Paths{} << 0 << true
                                                   << "denied:event interface: permission denied on /dev/hidraw1";
        // Entry 1 is denied here, yet permissionDenied is false: the flag follows the fallback
        // entry 0, which failed to open rather than being refused.
        QTest::newRow("none usable, first broken") << Paths{"/dev/hidraw2"} << Paths{"/dev/hidraw0"} << 0 << false
                                                   << "failed:command interface: I/O error on /dev/hidraw0";
    }
    void firstUsableEntryIsSelected()
    {
        QFETCH(QList<QByteArray>, denied);
        QFETCH(QList<QByteArray>, broken);
        QFETCH(int, selected);
        QFETCH(bool, permissionDenied);
        QFETCH(QString, firstEntry);
        const QString path = table(QStringLiteral(
            "[common]\ndeviceCount=3\n"
            "[0]\nvid=04d9\npid=8008\nusagePage=ff01\nusage=0001\nusagePage2=ff02\nusage2=0001\n"
            "[1]\nvid=04d9\npid=a1ee\nusagePage=ff00\nusage=ff00\nusagePage2=ff01\nusage2=ff01\n"
            "[2]\nvid=1111\npid=0001\nusagePage=ff00\nusage=ff00\n"));
        MiceIo io;
        io.interfaces = {
            itf("/dev/hidraw0", 0x04d9, 0x8008, 0xff01, 0x0001),
            itf("/dev/hidraw1", 0x04d9, 0x8008, 0xff02, 0x0001),
            itf("/dev/hidraw2", 0x04d9, 0xa1ee, 0xff00, 0xff00),
            itf("/dev/hidraw3", 0x04d9, 0xa1ee, 0xff01, 0xff01),
        };
        io.denied = denied;
        io.broken = broken;
        const DeviceScan scan = scanDevices(path, io);
        QCOMPARE(scan.selected, selected);
        QCOMPARE(scan.permissionDenied, permissionDenied);
        // Maps the first four State values, in declaration order, to the words used in the data
        // rows; the rows here produce only these four.
        const char *states[] = {"not found", "usable", "denied", "failed"};
        const EntryCheck &first = scan.checks.at(0);
        QCOMPARE(QStringLiteral("%1:%2").arg(QLatin1String(states[int(first.state)]), first.detail), firstEntry);
        // No interface with vendor 1111 is enumerated, so entry 2 is never found in any row.
        QCOMPARE(scan.checks.at(2).state, EntryCheck::State::NotFound);
    }

    // Only the mice's report sizes size the link's buffers: any other value, however it is written,
    // leaves the entry out of the selection and named with its value, and the next entry is taken.
    void reportLengthIsOneOfTheMiceSizes_data()
    {
        QTest::addColumn<QString>("line");  // of entry 0; empty: no reportLength key
        QTest::addColumn<int>("reportLength");
        QTest::addColumn<bool>("usable");
        QTest::newRow("missing") << "" << 32 << true;
        QTest::newRow("32") << "reportLength=32" << 32 << true;
        QTest::newRow("64") << "reportLength=64" << 64 << true;
        QTest::newRow("0") << "reportLength=0" << 0 << false;
        QTest::newRow("negative") << "reportLength=-1" << -1 << false;
        QTest::newRow("between the sizes") << "reportLength=48" << 48 << false;
        QTest::newRow("one beyond") << "reportLength=65" << 65 << false;
        QTest::newRow("a billion") << "reportLength=1000000000" << 1000000000 << false;
        QTest::newRow("largest int") << "reportLength=2147483647" << 2147483647 << false;
        // A value beyond int reads as the largest int, 2147483647, and the detail message names
        // that value.
        QTest::newRow("beyond int") << "reportLength=99999999999" << 2147483647 << false;
        // Text that is not a number reads as 0, which is then rejected like an explicit 0.
        QTest::newRow("not a number") << "reportLength=abc" << 0 << false;
    }
    void reportLengthIsOneOfTheMiceSizes()
    {
        QFETCH(QString, line);
        QFETCH(int, reportLength);
        QFETCH(bool, usable);
        // Neither entry has usagePage2, so each needs only its command interface to be usable.
        const QString path = table(QStringLiteral("[common]\ndeviceCount=2\n"
                                                  "[0]\nvid=04d9\npid=a1ee\nusagePage=ff00\nusage=ff00\n%1\n"
                                                  "[1]\nvid=04d9\npid=8008\nusagePage=ff01\nusage=0001\n")
                                       .arg(line));
        MiceIo io;
        io.interfaces = {itf("/dev/hidraw0", 0x04d9, 0xa1ee, 0xff00, 0xff00),
                         itf("/dev/hidraw1", 0x04d9, 0x8008, 0xff01, 0x0001)};
        const DeviceScan scan = scanDevices(path, io);
        // The entry keeps the value it read even when rejected, so the detail can name it.
        QCOMPARE(scan.devices.at(0).reportLength, reportLength);
        QCOMPARE(scan.selected, usable ? 0 : 1);
        QCOMPARE(scan.checks.at(0).state, usable ? EntryCheck::State::Usable : EntryCheck::State::Invalid);
        QCOMPARE(scan.checks.at(0).detail,
                 usable ? QString()
                        : QStringLiteral("device table entry 0 is not used: its reportLength %1 is not a report size "
                                         "of the mouse (32 or 64)")
                              .arg(reportLength));
        // Nor is it the fallback when nothing else is there.
        io.interfaces.removeLast();
        // With hidraw1 gone entry 1 is not found; an invalid entry 0 then leaves nothing selected,
        // unlike the denied or failed entries earlier, which are still chosen as a fallback.
        QCOMPARE(scanDevices(path, io).selected, usable ? 0 : -1);
    }

    void selectionLoadsTheSecrecyCodeOnlyWhenSixLong()
    {
        const QString path = table(QStringLiteral("[common]\ndeviceCount=1\n"
                                                  "[0]\ntype=1\nvid=04d9\npid=a1ee\nusagePage=ff00\nusage=ff00\n"
                                                  "usagePage2=ff01\nusage2=ff01\n"));
        // The virtual mouse serves both as the io the scan enumerates and as the device behind the
        // link.
        VirtualMouse mouse;
        Hid_Thread hid(&mouse);
        applyScan(hid, scanDevices(path, mouse));
        QCOMPARE(hid.currentDeviceIndex(), 0);
        // secrecyCode is read as eight bytes: a zero byte, the six code characters, a zero byte.
        const QByteArray defaultCode = QByteArray(1, '\0') + "5A3C91" + QByteArray(1, '\0');

        // A five- and a seven-character sCode both leave the same bytes as an entry without sCode.
        for (const char *code : {"ABCDE", "ABCDEFG"}) {
            const QString other = table(QStringLiteral("[common]\ndeviceCount=1\n[0]\ntype=1\nvid=04d9\npid=a1ee\n"
                                                       "usagePage=ff00\nusage=ff00\nsCode=%1\n")
                                            .arg(QLatin1String(code)));
            applyScan(hid, scanDevices(other, mouse));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(hid.secrecyCode()), 8), defaultCode);
        }
    }

    void emulationOverridesTheFirstMouseEntry()
    {
        QString why;
        // Rejected: an unknown family, a report size other than 32 or 64, and an unknown option;
        // the text left in why is not checked.
        QVERIFY(!Emulation::parse(QStringLiteral("554"), &why));
        QVERIFY(!Emulation::parse(QStringLiteral("553,report=48"), &why));
        QVERIFY(!Emulation::parse(QStringLiteral("553,loud"), &why));
        const std::optional<Emulation> emulation = Emulation::parse(QStringLiteral("560,encoded,report=64"));
        QVERIFY(emulation);
        QList<DeviceDescriptor> devices(3);
        devices[0].type = 0;
        devices[1].type = 1;
        devices[2].type = 1;
        // Only the first entry of type 1 is changed: devices[1] gets encoding and 64, devices[0]
        // of type 0 and the later devices[2] keep their defaults, including reportLength 32.
        QVERIFY(emulation->applyTo(devices));
        QVERIFY(!devices[0].isEncode && devices[1].isEncode && !devices[2].isEncode);
        QCOMPARE(devices[1].reportLength, 64);
        QCOMPARE(devices[2].reportLength, 32);
        QCOMPARE(emulation->modelFor(devices[1]).family, QStringLiteral("560"));
    }

    // Every mouse of the shipped table is described, within what the program can drive, and the
    // shipped file describes nothing else.
    void shippedTableIsDescribed_data()
    {
        QTest::addColumn<DeviceDescriptor>("entry");
        // OSPRA_SOURCE_DIR is supplied by the build, so the test reads the table from the source
        // tree.
        const QList<DeviceDescriptor> shipped = DeviceTable::load(QStringLiteral(OSPRA_SOURCE_DIR "/modules/setting/apConfig.bin"));
        QVERIFY(!shipped.isEmpty());
        for (int i = 0; i < shipped.size(); ++i)
            QTest::addRow("entry %d", i) << shipped.at(i);
    }
    void shippedTableIsDescribed()
    {
        QFETCH(DeviceDescriptor, entry);
        QString why;
        const std::optional<DeviceCaps> caps = DeviceCaps::describe(entry, nullptr, &why);
        // On failure why carries the reason, and QVERIFY2 prints it.
        QVERIFY2(caps, qPrintable(why));
        QVERIFY(caps->icType == QLatin1String("553") || caps->icType == QLatin1String("560"));
        QVERIFY(caps->keyCount >= 1 && caps->keyCount <= DeviceCaps::kMaxKeys);
        QVERIFY(!caps->sensorType.isEmpty());
        QVERIFY(caps->minDpi >= 1 && caps->minDpi < caps->maxDpi && caps->maxDpi <= 65535);
        // The DPI range must be a whole number of steps: for 100 to 16000 in steps of 100, 15900 %
        // 100 is 0.
        QCOMPARE((caps->maxDpi - caps->minDpi) % caps->dpiStep, 0);
        QCOMPARE(caps->reportLength, entry.reportLength);
        QCOMPARE(caps->isEncoded, entry.isEncode);
    }
    void shippedFileHoldsOnlyTheTable()
    {
        QStringList problems;
        const QHash<quint32, DeviceDescription> described = DeviceDescription::readFile(DeviceDescription::shippedFile(), &problems);
        QCOMPARE(problems, QStringList());
        QSet<quint32> table;
        for (const DeviceDescriptor &entry : DeviceTable::load(QStringLiteral(OSPRA_SOURCE_DIR "/modules/setting/apConfig.bin")))
            table.insert(DeviceDescription::idOf(entry.vid, entry.pid));
        // Comparing whole sets checks both directions: no table mouse lacks a description and the
        // file describes no mouse outside the table.
        QCOMPARE(QSet<quint32>(described.keyBegin(), described.keyEnd()), table);
    }

    // A section is a description only when whole and in range; otherwise it is left out and named,
    // and the mouse it was for counts as undescribed.
    void descriptionFileRules_data()
    {
        QTest::addColumn<QString>("change");  // replaces a line of a valid description, or is added
        QTest::addColumn<QString>("problem"); // empty: the section is taken
        QTest::newRow("valid") << "" << "";
        QTest::newRow("560 family") << "family=560" << "";
        QTest::newRow("16 buttons") << "keys=16" << "";
        QTest::newRow("unknown family") << "family=554" << "family 554 is not 553 or 560";
        QTest::newRow("no buttons") << "keys=0" << "keys 0 is not 1 to 16";
        QTest::newRow("more buttons than the matrix") << "keys=17" << "keys 17 is not 1 to 16";
        QTest::newRow("buttons not a number") << "keys=8x" << "keys 8x is not 1 to 16";
        QTest::newRow("flag not a truth value") << "recoil=1" << "recoil 1 is not true or false";
        QTest::newRow("flag missing") << "-colorful" << "colorful is missing";
        QTest::newRow("no sensor") << "sensor=" << "sensor is empty";
        // The valid description has dpiMax 6000, so raising dpiMin to 6000 makes the range empty.
        QTest::newRow("range upside down") << "dpiMin=6000" << "dpiMin 6000 is not below dpiMax 6000";
        // 6000 - 200 = 5800, and 5800 % 70 = 60, so the range is no whole number of steps.
        QTest::newRow("step not dividing") << "dpiStep=70" << "dpiMin 200 to dpiMax 6000 is no whole number of dpiStep 70";
        QTest::newRow("step 0") << "dpiStep=0" << "dpiStep 0 is not 1 to 65535";
        QTest::newRow("beyond a code") << "dpiMax=70000" << "dpiMax 70000 is not 1 to 65535";
        QTest::newRow("unknown key") << "colour=red" << "colour is not a key of a description";
    }
    void descriptionFileRules()
    {
        QFETCH(QString, change);
        QFETCH(QString, problem);
        // The text for default values is cut down to its last section, [04d9:a1ee] onward, so the
        // file holds one description.
        QStringList lines = QString::fromUtf8(DescribedMouse::text({})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines = lines.mid(lines.lastIndexOf(QStringLiteral("[04d9:a1ee]")));
        // The key is the text before '=' without the leading '-': "-colorful" gives "colorful",
        // "sensor=" gives "sensor".
        const QString key = change.section(QLatin1Char('='), 0, 0).remove(QLatin1Char('-'));
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(key + '='); });
        // A leading '-' removes the key's line; otherwise an existing line is replaced, or an
        // unknown key such as colour is appended. The valid row changes nothing.
        if (change.startsWith(QLatin1Char('-')))
            lines.erase(at);
        else if (at != lines.end())
            *at = change;
        else if (!change.isEmpty())
            lines << change;
        const QString path = table(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QStringList problems;
        const QHash<quint32, DeviceDescription> described = DeviceDescription::readFile(path, &problems);
        QCOMPARE(described.contains(DeviceDescription::idOf(0x04d9, 0xa1ee)), problem.isEmpty());
        // Each rejected section is named with the file path and its section header ahead of the
        // reason.
        QCOMPARE(problems, problem.isEmpty() ? QStringList() : QStringList{path + " [04d9:a1ee] is no description: " + problem});
    }

    // The check makes the caps of the selected mouse from its description and the entry's report
    // length and encoding, with an emulation's family and options standing in; a mouse without a
    // description is never selected, and no selection leaves the link's caps as they were.
    void checkMakesTheCapsOfTheSelection_data()
    {
        QTest::addColumn<QString>("model");  // empty: no emulation
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("encoded");
        QTest::addColumn<int>("reportLength");
        QTest::newRow("described") << "" << "560" << false << 32;
        // The table entry has neither encoding nor reportLength, so encoded and 64 can only come
        // from the emulation.
        QTest::newRow("emulated family wins") << "553,encoded,report=64" << "553" << true << 64;
    }
    void checkMakesTheCapsOfTheSelection()
    {
        QFETCH(QString, model);
        QFETCH(QString, family);
        QFETCH(bool, encoded);
        QFETCH(int, reportLength);
        // The caps checked below come back as these values: 7 keys, sensor 3389, 100 to 16000 DPI
        // in steps of 100.
        DescribedMouse::Values described;
        described.family = QStringLiteral("560");
        described.keys = 7;
        described.colorful = false;
        described.lighting55328 = true;
        described.recoil = false;
        described.sensor = QStringLiteral("3389");
        described.dpiMin = 100;
        described.dpiMax = 16000;
        described.dpiStep = 100;
        const DescribedMouse describedMouse(described);
        const QString path = table(QStringLiteral("[common]\ndeviceCount=1\n[0]\ntype=1\nvid=04d9\npid=a1ee\n"
                                                  "usagePage=ff00\nusage=ff00\n"));
        const std::optional<Emulation> emulation = model.isEmpty() ? std::nullopt : Emulation::parse(model);
        VirtualMouse mouse;
        Hid_Thread hid(&mouse);
        applyScan(hid, scanDevices(path, mouse, emulation ? &*emulation : nullptr));
        const DeviceCaps &caps = hid.deviceCaps();
        // With the emulation the family is 553 although the description says 560.
        QCOMPARE(caps.icType, family);
        QCOMPARE(caps.family(), family == QLatin1String("560") ? DeviceFamily::F560 : DeviceFamily::F553);
        QCOMPARE(caps.isEncoded, encoded);
        QCOMPARE(caps.reportLength, reportLength);
        QVERIFY(!caps.isGun && !caps.isColorful && caps.is55328);
        QCOMPARE(caps.sensorType, QStringLiteral("3389"));
        QCOMPARE(caps.keyCount, 7);
        QCOMPARE(QList<int>({caps.minDpi, caps.maxDpi, caps.dpiStep}), QList<int>({100, 16000, 100}));

        // A copy, since caps refers into the link and would show any change made by the next scan.
        const DeviceCaps before = caps;
        const QString undescribed = table(QStringLiteral("[common]\ndeviceCount=1\n[0]\ntype=1\nvid=04d9\npid=a1ef\n"
                                                         "usagePage=ff00\nusage=ff00\n"));
        VirtualMouseModel otherModel;
        // The second virtual mouse enumerates as 04d9:a1ef, so the entry is found but has no
        // description.
        otherModel.pid = 0xa1ef;
        VirtualMouse other(otherModel);
        const DeviceScan scan = scanDevices(undescribed, other, emulation ? &*emulation : nullptr);
        applyScan(hid, scan);
        QCOMPARE(scan.selected, -1);
        QCOMPARE(scan.checks.at(0).state, EntryCheck::State::Invalid);
        // An undescribed mouse is rejected as Invalid, with the description file named, rather
        // than reported as not found.
        QCOMPARE(scan.checks.at(0).detail, QStringLiteral("device table entry 0 is not used: %1 describes no mouse 04d9:a1ef")
                                               .arg(DeviceDescription::file()));
        // With nothing selected, applying the scan leaves the caps from the earlier selection
        // untouched.
        QCOMPARE(hid.deviceCaps(), before);
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(DeviceTableTest)
#include "tst_devicetable.moc"
