// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicecaps.h"
#include "devicetable.h"
#include "driver553.h"
#include "driver560.h"
#include "keymatrixencoder.h"
#include "namelists.h"
#include "inifile.h"
#include "recoilstore.h"
#include "retiredkeys.h"
#include "settingskeys.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

// The data files a fresh install starts from, read through the classes the program uses.
namespace {

// Every path below is resolved against this directory, so the tests read the data files as they
// sit in the source tree.
const QString kRoot = QStringLiteral(OSPRA_SOURCE_DIR);

// Returns the whole file, or an empty array when it cannot be opened, so a missing file shows up
// as a failed comparison rather than a crash.
QByteArray shipped(const QString &relative)
{
    QFile file(QDir(kRoot).filePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the shipped table's first mouse is.
DeviceCaps shippedMouse()
{
    // QList::value turns an index outside the table into a default-constructed descriptor instead
    // of an out-of-range access. The descriptor is then handed to describe, whose failure reason
    // lands in why.
    const QList<DeviceDescriptor> table = DeviceTable::load(QDir(kRoot).filePath(QStringLiteral("modules/setting/apConfig.bin")));
    QString why;
    const std::optional<DeviceCaps> caps = DeviceCaps::describe(table.value(DeviceTable::firstMouse(table)), nullptr, &why);
    // qFatal ends the whole run rather than one test, since the DPI range and the key layout
    // checked below both depend on this description.
    if (!caps)
        qFatal("the shipped mouse has no description: %s", qPrintable(why));
    return *caps;
}

// A list shorter than four is padded with zeros, because QList::value yields an invalid QVariant
// whose toInt is 0. For example, {"5", "0"} gives {5, 0, 0, 0}.
std::array<int, 4> entryOf(const QVariantList &values)
{
    return {values.value(0).toInt(), values.value(1).toInt(), values.value(2).toInt(), values.value(3).toInt()};
}

} // namespace

class ShippedDataTest : public QObject
{
    Q_OBJECT

private slots:
    void applicationSettingsHaveEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key : {"common/deviceCount", "common/name", "common/url", "common/autoStart", "mouse/profileNo"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    // The second check rejects a key that is present but holds an empty value, which isValid alone
    // would let through.
    void applicationSettingsHaveEveryKey()
    {
        QFETCH(QString, key);
        const SettingsStore store(kRoot);
        QVERIFY(store.getGlobalData(key).isValid());
        QVERIFY(!store.getGlobalData(key).toString().isEmpty());
    }

    // What the mouse is ships with the program, not among the settings a person may edit.
    void applicationSettingsHoldNoDescription()
    {
        // The factory copy is checked as well, because a reset brings back whatever it holds.
        for (const char *file : {"modules/setting/apConfig.bin", "modules/setting/apConfigD.bin"}) {
            const IniFile::Reader reader(QDir(kRoot).filePath(QLatin1String(file)));
            for (const QString &key : RetiredKeys::kMouseDescription)
                QVERIFY2(!reader.settings().contains(key), qPrintable(QStringLiteral("%1 in %2").arg(key, QLatin1String(file))));
        }
    }

    void applicationSettingsMatchTheirFactoryCopy()
    {
        const SettingsStore store(kRoot);
        // The shipped settings name no language, so that the first start takes the system's; the
        // factory copy names the one a reset goes back to.
        QByteArray factory = shipped("modules/setting/apConfigD.bin");
        // replace works in place and keeps one newline, so "a=1\nlanguage=English\nb=2" becomes
        // "a=1\nb=2". The shipped file must then match byte for byte, so the two files may differ
        // only in that line.
        QVERIFY(factory.contains("\nlanguage=English\n"));
        QCOMPARE(shipped("modules/setting/apConfig.bin"), factory.replace("\nlanguage=English\n", "\n"));
        // With no language stored, the value is invalid, which is what leaves the first start to
        // the system's locale.
        QVERIFY(!store.getGlobalData("common/language").isValid());
        QVERIFY(QFile::exists(QDir(kRoot).filePath("modules/i18n/English.ini")));
        // The stored text "0, 1, 2" comes back through listOf as three separate strings.
        QCOMPARE(SettingsStore::listOf(store.getGlobalData("mouse/selectGun")),
                 (QVariantList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    }

    void profilesStartAsTheFactoryProfile()
    {
        const QByteArray factory = shipped("modules/setting/pD.bin");
        // Without this check, a missing factory file and missing profile files would all read as
        // empty and compare equal.
        QVERIFY(!factory.isEmpty());
        // The profile files are numbered from 1, p1.bin through p<kProfileCount>.bin, and each
        // must be byte-identical to pD.bin.
        for (int i = 1; i <= SettingsStore::kProfileCount; ++i)
            QCOMPARE(shipped(QStringLiteral("modules/setting/p%1.bin").arg(i)), factory);
    }

    // The names the program reads and writes by are those the shipped files hold.
    void schemaNamesTheShippedKeys_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        using K = SettingsKeys;
        const QString profile = QStringLiteral("modules/setting/pD.bin");
        // Both the integer and the string forms of the key helpers are listed, so each overload
        // must build the name the shipped file uses. Each row is named after its key.
        for (const QString &key : {K::keyMatrix(0), K::keyMatrix(QStringLiteral("15")), K::factoryKeyMatrix(0),
                                   K::factoryKeyMatrix(15), K::xySensitive(1), K::gunOfSlot(QStringLiteral("2")),
                                   K::dpiValueArray, K::lightValue})
            QTest::addRow("%s", qPrintable(key)) << profile << key;
        const QString settings = QStringLiteral("modules/setting/apConfig.bin");
        // The device table's entry keys are checked under the group "1".
        for (const QString &key : {K::name, K::deviceCount, QStringLiteral("1/") + K::TableEntry::usagePage2,
                                   QStringLiteral("1/") + K::TableEntry::sCode})
            QTest::addRow("%s", qPrintable(key)) << settings << key;
        QTest::newRow("profile names") << "modules/setting/name.bin" << K::profileNames;
        QTest::newRow("gun names") << "modules/setting/name.bin" << K::gunNames;
        QTest::newRow("recoil table") << "modules/gun/gunData.bin" << K::gunDataGroup + QStringLiteral("/0");
    }
    void schemaNamesTheShippedKeys()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        // Presence is tested with the raw INI reader, so a name spelled differently in code and
        // file fails here, whatever the stores would do with it.
        QVERIFY(IniFile::Reader(QDir(kRoot).filePath(file)).settings().contains(key));
    }

    void factoryProfileHasEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        // values is the number of list entries the key must hold. A 1 means a single value, which
        // is checked only for non-empty text.
        QTest::addColumn<int>("values");
        QTest::newRow("dpiCount") << "mouse/dpiCount" << 1;
        QTest::newRow("currentDpiCount") << "mouse/currentDpiCount" << 1;
        QTest::newRow("dpiValueArray") << "mouse/dpiValueArray" << 8;
        QTest::newRow("reportRate") << "mouse/reportRate" << 1;
        QTest::newRow("lightValue") << "mouse/lightValue" << 3;
        QTest::newRow("colorValue") << "mouse/colorValue" << 24;
        QTest::newRow("mouseRate") << "mouse/mouseRate" << 1;
        QTest::newRow("doubleRate") << "mouse/doubleRate" << 1;
        QTest::newRow("scrollRate") << "mouse/scrollRate" << 1;
        QTest::newRow("XYSensitive X") << "XYSensitive/0" << 1;
        QTest::newRow("XYSensitive Y") << "XYSensitive/1" << 1;
        // Each key-matrix position must appear in both the user and the Fw matrix, with four
        // values each.
        for (int n = 0; n < KeyMatrixEncoder::kPositions; ++n) {
            QTest::newRow(qPrintable(QStringLiteral("mouseKeyMatrix/%1").arg(n)))
                << QStringLiteral("mouseKeyMatrix/%1").arg(n) << 4;
            QTest::newRow(qPrintable(QStringLiteral("mouseFwKeyMatrix/%1").arg(n)))
                << QStringLiteral("mouseFwKeyMatrix/%1").arg(n) << 4;
        }
    }
    void factoryProfileHasEveryKey()
    {
        QFETCH(QString, key);
        QFETCH(int, values);
        const SettingsStore store(kRoot);
        const QVariant value = store.getData(key, true);
        QVERIFY(value.isValid());
        if (values > 1)
            QCOMPARE(store.getDataList(key, true).size(), values);
        else
            QVERIFY(!value.toString().isEmpty());
    }

    void factoryValuesFitTheirRanges()
    {
        const SettingsStore store(kRoot);
        const DeviceCaps caps = shippedMouse();
        for (const QVariant &v : store.getDataList("mouse/dpiValueArray", true)) {
            // The step is counted from minDpi. With minDpi 200 and step 50, the value 1850 gives
            // 1650 % 50 == 0 and passes, while 1825 fails.
            QVERIFY2(v.toInt() >= caps.minDpi && v.toInt() <= caps.maxDpi && (v.toInt() - caps.minDpi) % caps.dpiStep == 0,
                     qPrintable(v.toString()));
        }
        const int stages = store.getData("mouse/currentDpiCount", true).toInt();
        // The stages in use range from 1 to dpiCount, and dpiCount can be at most the eight values
        // that dpiValueArray holds.
        QVERIFY(stages >= 1 && stages <= store.getData("mouse/dpiCount", true).toInt());
        QVERIFY(store.getData("mouse/dpiCount", true).toInt() <= 8);
        QVERIFY(store.getData("mouse/reportRate", true).toInt() <= 3);
        // Each colour component must fit in one byte, 0 to 255.
        for (const QVariant &v : store.getDataList("mouse/colorValue", true))
            QVERIFY(v.toInt() >= 0 && v.toInt() <= 255);
    }

    void keyMatrixHoldsTheBuiltInAssignments()
    {
        // One four-value entry per key position, indexed by position. The list must therefore have
        // kPositions entries, or at() fails.
        const QList<std::array<int, 4>> builtIn = {
            {0x00, 0x00, 0xF0, 0x00}, {0x00, 0x00, 0xF1, 0x00}, {0x00, 0x00, 0xF2, 0x00}, {0x00, 0x00, 0xF4, 0x00},
            {0x00, 0x00, 0xF3, 0x00}, {0x05, 0x00, 0x01, 0x00}, {0x05, 0x00, 0x02, 0x00}, {0x00, 0xF0, 0x1E, 0x02},
            {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
            {0xFF, 0x00, 0x01, 0x00}, {0xFF, 0x00, 0x02, 0x00}};
        const SettingsStore store(kRoot);
        // Any family other than F560 takes the 553 driver's layout.
        const bool f560 = shippedMouse().family() == DeviceFamily::F560;
        const KeyMatrixEncoder::Layout &layout = f560 ? Driver560::kKeyLayout : Driver553::kKeyLayout;
        for (int n = 0; n < KeyMatrixEncoder::kPositions; ++n) {
            const std::array<int, 4> assignment = entryOf(store.getDataList(QStringLiteral("mouseKeyMatrix/%1").arg(n), true));
            QCOMPARE(assignment, builtIn.at(n));
            // The factory entries are the same assignments in the device's encoding.
            const std::array<int, 4> factory = entryOf(store.getDataList(QStringLiteral("mouseFwKeyMatrix/%1").arg(n), true));
            // The user-facing entry is converted through the family's layout and must equal the Fw
            // entry stored beside it.
            const std::array<uchar, 4> device = KeyMatrixEncoder::deviceEntry(assignment, layout);
            QCOMPARE(factory, (std::array<int, 4>{device[0], device[1], device[2], device[3]}));
        }
    }

    void recoilTableHoldsTheSixWeaponsInOrder()
    {
        SettingsStore store(kRoot);
        const RecoilStore recoil(store, kRoot);
        // The guns are looked up by their index as a string, "0" to "5", in this order.
        const QStringList names = {"M416", "AKM", "M16A4", "SCAR-L", "UNP9", "Thomson"};
        QCOMPARE(recoil.getGunDataKey().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const QVariantList gun = recoil.getGunData(QString::number(i));
            QCOMPARE(gun.size(), RecoilStore::kFields);
            QCOMPARE(gun.at(0).toString(), names.at(i));
            QCOMPARE(gun.at(1).toString(), QStringLiteral("L-Click"));
            // Only fields 2, 4 and 5 have bounds checked; field 3 is not examined.
            QVERIFY(gun.at(2).toInt() >= 4 && gun.at(2).toInt() <= 90);
            QVERIFY(gun.at(4).toInt() >= 0 && gun.at(4).toInt() <= 64);
            QVERIFY(gun.at(5).toInt() >= 0 && gun.at(5).toInt() <= 255);
        }
        // Name list 1 must hold the same weapons in the same order as the recoil table.
        QCOMPARE(NameLists(kRoot).names(1), names);
    }

    void nameListHoldsOneProfileRow()
    {
        const NameLists lists(kRoot);
        QCOMPARE(lists.names(2), QStringList{QStringLiteral("Standard0")});
        // List 0, which the macro tests fill with macro names, ships empty.
        QVERIFY(lists.names(0).isEmpty());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(ShippedDataTest)
#include "tst_shippeddata.moc"
