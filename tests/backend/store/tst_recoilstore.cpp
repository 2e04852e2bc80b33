// SPDX-License-Identifier: GPL-3.0-or-later
#include "recoilstore.h"
#include "settingsstore.h"
#include "storefixture.h"

#include <QTest>

namespace {
// The six values are a name, a key and four numbers; the numbers 10, 0, -10, 0 fall inside the
// ranges that entryProblem accepts.
QVariantList entry(const QString &name)
{
    return {name, "L-Click", 10, 0, -10, 0};
}

// Values are compared as text, so the checks do not depend on the variant types read back from the
// table.
QStringList texts(const QVariantList &values)
{
    QStringList list;
    for (const QVariant &v : values)
        list.append(v.toString());
    return list;
}
} // namespace

class RecoilStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void withoutTableNothingIsCreated()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
        RecoilStore recoil(store, fx.root());
        // The warning is expected four times, as many as the calls below that touch the missing
        // table.
        expectWarning("^no recoil table \".*/modules/gun/gunData.bin\"$", 4);
        QVERIFY(!recoil.mouseSaveGundata("0", entry("M416")));
        QVERIFY(!recoil.modifyGundata(1, entry("AKM") + QVariantList{"M416"}));
        // Neither a save nor a change creates the table file.
        QVERIFY(!QFile::exists(fx.path("modules/gun/gunData.bin")));
        QVERIFY(recoil.getGunData("0").isEmpty());
        QVERIFY(recoil.getGunDataKey().isEmpty());
    }

    void savedEntryReadsBackInOrder()
    {
        StoreFixture fx;
        // An empty file is enough for the table to exist.
        fx.write("modules/gun/gunData.bin", "");
        SettingsStore store(fx.root());
        RecoilStore recoil(store, fx.root());
        // A seventh value is passed; the read-back shows that only the first six are kept.
        QVERIFY(recoil.mouseSaveGundata("1", entry("AKM") + QVariantList{"dropped"}));
        QCOMPARE(texts(recoil.getGunData("1")), (QStringList{"AKM", "L-Click", "10", "0", "-10", "0"}));
        QVERIFY(recoil.getGunDataKey().contains("1"));
        QVERIFY(recoil.getGunData("2").isEmpty());
    }

    void renameMovesTheEntryWithoutItsName()
    {
        StoreFixture fx;
        fx.write("modules/gun/gunData.bin", "");
        SettingsStore store(fx.root());
        RecoilStore recoil(store, fx.root());
        QVERIFY(recoil.mouseSaveGundata("M416", entry("M416")));
        // For type 1 the last value names the old entry and the first names the new one; the entry
        // read under the new name no longer holds the name, so five values come back.
        QVERIFY(recoil.modifyGundata(1, {"Scar", "R-Click", 9, 1, 5, 3, "M416"}));
        QVERIFY(recoil.getGunData("M416").isEmpty());
        QCOMPARE(texts(recoil.getGunData("Scar")), (QStringList{"R-Click", "9", "1", "5", "3"}));
        // Type 0 with only the name deletes the entry, leaving the table with no keys.
        QVERIFY(recoil.modifyGundata(0, {"Scar"}));
        QVERIFY(recoil.getGunDataKey().isEmpty());
    }

    void incompleteChangesAreRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("unknown type") << 2 << (entry("M416") + QVariantList{"0"});
        QTest::newRow("rename without old name") << 1 << entry("M416");
        QTest::newRow("delete without name") << 0 << QVariantList();
    }
    void incompleteChangesAreRefused()
    {
        QFETCH(int, type);
        QFETCH(QVariantList, values);
        StoreFixture fx;
        fx.write("modules/gun/gunData.bin", "[gunData]\n0=M416, L-Click, 10, 0, -10, 0\n");
        const QByteArray before = fx.read("modules/gun/gunData.bin");
        SettingsStore store(fx.root());
        RecoilStore recoil(store, fx.root());
        expectDebug(QStringLiteral("^recoil change of type %1 with %2 values ignored$").arg(type).arg(values.size()));
        // The same values, cut to five, also go to mouseSaveGundata; mid keeps a shorter list
        // whole, so the count is 5, 5 and 0 for the three rows.
        expectDebug(QStringLiteral("^recoil entry 1 needs 6 values, got %1$").arg(values.mid(0, 5).size()));
        QVERIFY(!recoil.modifyGundata(type, values));
        QVERIFY(!recoil.mouseSaveGundata("1", values.mid(0, 5)));
        // Neither refused call may change the table.
        QCOMPARE(fx.read("modules/gun/gunData.bin"), before);
    }

    // Each number of an entry goes to the mouse in one byte or its key matrix's period byte.
    void entryNumbersOutsideTheirBytesAreDamage_data()
    {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QString>("problem");  // after "<file> is damaged: "; empty for none
        QTest::newRow("shipped") << QVariantList{"M416", "L-Click", "9", "0", "5", "0"} << "";
        QTest::newRow("new on the page") << entry("n") << "";
        // Each number sits at an edge of its range: period 90, X 255, Y -64, shots 255.
        QTest::newRow("limits") << QVariantList{"n", "k", "90", "255", "-64", "255"} << "";
        QTest::newRow("five values") << entry("n").mid(0, 5) << "entry 7 holds 5 values, not 6";
        QTest::newRow("period 3") << QVariantList{"n", "k", "3", "0", "5", "0"} << "the period of entry 7 is '3', not 4 to 90";
        QTest::newRow("X 256") << QVariantList{"n", "k", "9", "256", "5", "0"}
                               << "the X compensation of entry 7 is '256', not 0 to 255";
        QTest::newRow("Y 65") << QVariantList{"n", "k", "9", "0", "65", "0"}
                              << "the Y compensation of entry 7 is '65', not -64 to 64";
        // 4294967296 is 2^32, past every 32-bit integer, yet it must be reported as written.
        QTest::newRow("shots beyond int") << QVariantList{"n", "k", "9", "0", "5", "4294967296"}
                                          << "the shot count of entry 7 is '4294967296', not 0 to 255";
        QTest::newRow("shots not a number") << QVariantList{"n", "k", "9", "0", "5", "many"}
                                            << "the shot count of entry 7 is 'many', not 0 to 255";
    }
    void entryNumbersOutsideTheirBytesAreDamage()
    {
        QFETCH(QVariantList, stored);
        QFETCH(QString, problem);
        StoreFixture fx;
        SettingsStore store(fx.root());
        const RecoilStore recoil(store, fx.root());
        const QString table = fx.path("modules/gun/gunData.bin");
        // An empty problem means the entry is accepted; any other problem is prefixed with the
        // table's path and " is damaged: ".
        QCOMPARE(recoil.entryProblem("7", stored), problem.isEmpty() ? problem : table + " is damaged: " + problem);
    }

    void sensitivityAndSelectionFollowTheCurrentProfile()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
        RecoilStore recoil(store, fx.root());
        // With nothing stored, the sensitivity reads 4 and the gun selection an empty string.
        QCOMPARE(recoil.getXYSensitive("0"), QVariant(4));
        QCOMPARE(recoil.getselectGun("0"), QVariant(QString()));
        store.setCurrentProfile(4);
        recoil.setXYSensitive("1", 7);
        recoil.setSelectGun("0", "3");
        QCOMPARE(recoil.getXYSensitive("1").toInt(), 7);
        QCOMPARE(recoil.getselectGun("0").toString(), QStringLiteral("3"));
        store.setCurrentProfile(0);
        // Back on profile 0 the defaults return, so both values follow the current profile.
        QCOMPARE(recoil.getXYSensitive("1"), QVariant(4));
        QCOMPARE(recoil.getselectGun("0"), QVariant(QString()));
    }
};

QTEST_GUILESS_MAIN(RecoilStoreTest)
#include "tst_recoilstore.moc"
