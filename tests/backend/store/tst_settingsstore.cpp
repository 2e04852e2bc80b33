// SPDX-License-Identifier: GPL-3.0-or-later
#include "heldstorelock.h"
#include "profilefiles.h"
#include "settingschanges.h"
#include "settingsstore.h"
#include "storefixture.h"

#include <QSaveFile>
#include <QSettings>
#include <QTest>

#include <thread>

namespace {

// Lists read back from a file come as strings, so expected lists are written as numbers turned
// into text.
QStringList numbers(std::initializer_list<int> values)
{
    QStringList texts;
    for (int v : values)
        texts << QString::number(v);
    return texts;
}

} // namespace

class SettingsStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void recoveryReadsTheFactoryProfile()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
        // false reads the current profile p1, where dpiCount is 4; true reads the factory profile,
        // where it is 8.
        QCOMPARE(store.getData("mouse/dpiCount", false).toInt(), 4);
        QCOMPARE(store.getData("mouse/dpiCount", true).toInt(), 8);
        QCOMPARE(store.getData("mouse/name", true).toString(), QStringLiteral("factory"));
    }

    void missingKeyIsInvalidNotZero()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
        // A key that is absent reads as an invalid variant rather than 0, and as an empty list.
        QVERIFY(!store.getData("mouse/nothing", false).isValid());
        QVERIFY(!store.getData("mouse/nothing", true).isValid());
        QVERIFY(!store.getGlobalData("mouse/nothing").isValid());
        QVERIFY(store.getDataList("mouse/nothing", false).isEmpty());
    }

    void dataListOnlyFromStoredLists_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("list") << QByteArray("1, 2, 3") << QStringList{"1", "2", "3"};
        QTest::newRow("quoted list") << QByteArray("\"a, b\", c") << QStringList{"a, b", "c"};
        // A single item yields no list at all, not a one-item list; a comma inside quotes stays
        // part of one item.
        QTest::newRow("single string") << QByteArray("abc") << QStringList();
        QTest::newRow("single number") << QByteArray("5") << QStringList();
        QTest::newRow("empty") << QByteArray("") << QStringList();
    }
    void dataListOnlyFromStoredLists()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, items);
        StoreFixture fx;
        // p1.bin is replaced whole, so the key under test is the only one in it.
        fx.write("modules/setting/p1.bin", "[mouse]\nvalue=" + stored + "\n");
        SettingsStore store(fx.root());
        QStringList got;
        for (const QVariant &v : store.getDataList("mouse/value", false))
            got.append(v.toString());
        QCOMPARE(got, items);
    }

    void dataListRoundTrip()
    {
        StoreFixture fx;
        {
            SettingsStore store(fx.root());
            store.setDataList("mouse/dpiValueArray", {500, 1000, 1500, 2000, 3000, 4000, 5000, 6000});
        }
        SettingsStore reopened(fx.root());
        const QVariantList values = reopened.getDataList("mouse/dpiValueArray", false);
        QCOMPARE(values.size(), 8);
        QCOMPARE(values.at(0).toInt(), 500);
        QCOMPARE(values.at(7).toInt(), 6000);
    }

    // Two writers on one profile: this store was shown `stored`, another writer stored `other` since,
    // and this store then writes its change to `wanted`.
    void changesKeepWhatAnotherWriterStored_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("other");
        QTest::addColumn<QVariant>("wanted");
        QTest::addColumn<QVariant>("expected");
        const QStringList stages = numbers({500, 1000, 1500, 2000, 3000, 4000, 5000, 6000});
        // Mine moved stage 1 and the other moved stage 3; both moves survive, because the change
        // is merged item by item against what mine was shown.
        QTest::newRow("one stage moved, another stored since") << QString("mouse/value")
            << QVariant(stages) << QVariant(numbers({500, 1000, 2500, 2000, 3000, 4000, 5000, 6000}))
            << QVariant(numbers({800, 1000, 1500, 2000, 3000, 4000, 5000, 6000}))
            << QVariant(numbers({800, 1000, 2500, 2000, 3000, 4000, 5000, 6000}));
        // Both moved stage 1, so mine, written later, holds there, while the other's stage 8
        // stays.
        QTest::newRow("both moved the same stage: the later write holds") << QString("mouse/value")
            << QVariant(stages) << QVariant(numbers({900, 1000, 1500, 2000, 3000, 4000, 5000, 6100}))
            << QVariant(numbers({800, 1000, 1500, 2000, 3000, 4000, 5000, 6000}))
            << QVariant(numbers({800, 1000, 1500, 2000, 3000, 4000, 5000, 6100}));
        // Wanted equals shown, so mine changes nothing and the other's whole list stays.
        QTest::newRow("left as shown: the other value stays") << QString("mouse/value")
            << QVariant(stages) << QVariant(numbers({700, 700, 700, 700, 700, 700, 700, 700})) << QVariant(stages)
            << QVariant(numbers({700, 700, 700, 700, 700, 700, 700, 700}));
        QTest::newRow("single value") << QString("mouse/value") << QVariant("4") << QVariant("6") << QVariant("3")
                                      << QVariant("3");
        QTest::newRow("single value left as shown") << QString("mouse/value") << QVariant("4") << QVariant("6")
                                                    << QVariant("4") << QVariant("6");
        // A list of another length than the one shown cannot be merged item by item, so mine is
        // written whole.
        QTest::newRow("list made shorter: taken whole") << QString("mouse/value")
            << QVariant(numbers({0, 2, 4})) << QVariant(numbers({0, 2, 1})) << QVariant(numbers({1, 2}))
            << QVariant(numbers({1, 2}));
        QTest::newRow("stored list of another length since: taken whole") << QString("mouse/value")
            << QVariant(numbers({0, 2, 4})) << QVariant(numbers({0, 2, 4, 9})) << QVariant(numbers({1, 2, 4}))
            << QVariant(numbers({1, 2, 4}));
        QTest::newRow("key removed since: taken whole") << QString("mouse/value")
            << QVariant(numbers({0, 2, 4})) << QVariant() << QVariant(numbers({1, 2, 4})) << QVariant(numbers({1, 2, 4}));
        // A colour is one item of three values: the person's colour is taken whole.
        const QStringList colours = numbers({255, 0, 0, 0, 0, 255});
        // Colours are items of three values: mine changed the first colour to 255, 0, 255, so that
        // triple replaces the other's 0, 255, 0.
        QTest::newRow("colour changed by both") << QString("mouse/colorValue") << QVariant(colours)
            << QVariant(numbers({0, 255, 0, 0, 0, 255})) << QVariant(numbers({255, 0, 255, 0, 0, 255}))
            << QVariant(numbers({255, 0, 255, 0, 0, 255}));
        // The other changed the second colour and mine the first; both changes are kept.
        QTest::newRow("another colour changed since") << QString("mouse/colorValue") << QVariant(colours)
            << QVariant(numbers({255, 0, 0, 0, 255, 0})) << QVariant(numbers({255, 0, 255, 0, 0, 255}))
            << QVariant(numbers({255, 0, 255, 0, 255, 0}));
    }
    void changesKeepWhatAnotherWriterStored()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, other);
        QFETCH(QVariant, wanted);
        StoreFixture fx;
        SettingsStore mine(fx.root());
        SettingsStore theirs(fx.root());
        // theirs stores the base value before mine reads it, so shown equals stored.
        QVERIFY(theirs.setData(key, stored));
        const QVariant shown = mine.getData(key, false);
        // editProfile rewrites profile 0 after mine has read, which plays the other writer.
        QVERIFY(theirs.editProfile(0, [&](QSettings &file) {
            if (other.isValid())
                file.setValue(key, other);
            else
                file.remove(key);
        }));

        SettingsChanges changes;
        // The change records what mine was shown as well as what it wants; the shown value is the
        // base of the merge.
        changes.add(key, shown, wanted);
        QVERIFY(mine.writeChanges(0, changes));

        QTEST(SettingsStore(fx.root()).getData(key, false), "expected");
        // Nothing but the changed key is written.
        QCOMPARE(SettingsStore(fx.root()).getData("mouse/name", false).toString(), QStringLiteral("p1"));
    }

    // The change is made on the file as it is once the lock is had: another writer that holds the
    // lock while this store comes to write keeps what it stored.
    void changesAreMadeOnTheFileAsItIsUnderTheLock()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
        // The second holder takes the store lock first, so the write in the thread below has to
        // wait for it.
        HeldStoreLock other(fx.root());
        QVERIFY(other.held());

        SettingsChanges changes;
        changes.add("mouse/dpiValueArray", numbers({500, 1000}), numbers({800, 1000}));
        changes.add("mouse/reportRate", "1", "2");
        bool written = false;
        std::thread writer([&] { written = store.writeChanges(0, changes); });
        const bool waited = other.waitForWriter();
        // While the lock is held the profile is rewritten with stage 2 at 1200, the change the
        // writer must then build on.
        QSaveFile file(fx.profilePath(0));
        const bool stored = file.open(QIODevice::WriteOnly)
            && file.write("[mouse]\nname=p1\ndpiCount=4\ndpiValueArray=500, 1200\nreportRate=1\n") > 0 && file.commit();
        // The lock is released before the join; otherwise the writer could never finish and the
        // join would not return.
        other.release();
        writer.join();
        // Results are checked only after the join, since a failing QVERIFY returns early and
        // destroying a joinable std::thread terminates the program.
        QVERIFY(waited);
        QVERIFY(stored);

        QVERIFY(written);
        SettingsStore after(fx.root());
        // Mine moved stage 1 from 500 to 800 and the other moved stage 2 from 1000 to 1200, so
        // both show.
        QCOMPARE(after.getData("mouse/dpiValueArray", false).toStringList(), numbers({800, 1200}));
        QCOMPARE(after.getData("mouse/reportRate", false).toString(), QStringLiteral("2"));
        // dpiCount was written only by the other writer and survives.
        QCOMPARE(after.getData("mouse/dpiCount", false).toString(), QStringLiteral("4"));
    }

    void currentProfileSelectsTheFile()
    {
        StoreFixture fx;
        const QByteArray p1 = fx.read("modules/setting/p1.bin");
        SettingsStore store(fx.root());
        QVERIFY(store.setCurrentProfile(3));
        QCOMPARE(store.getData("mouse/name", false).toString(), QStringLiteral("p4"));
        store.setData("mouse/reportRate", 2);
        QVERIFY(store.allWritten());
        QCOMPARE(QSettings(fx.profilePath(3), QSettings::IniFormat).value("mouse/reportRate").toInt(), 2);
        // The edit goes only to the file of profile 3, and p1.bin keeps its bytes.
        QCOMPARE(fx.read("modules/setting/p1.bin"), p1);
    }

    void profileIndexOutsideTheTenIsRefused_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        QTest::newRow("ten") << 10;
        QTest::newRow("far") << 1000;
    }
    void profileIndexOutsideTheTenIsRefused()
    {
        QFETCH(int, index);
        StoreFixture fx;
        SettingsStore store(fx.root());
        store.setCurrentProfile(2);
        // Both the refused selection and the refused replacement name the index.
        expectWarning(QStringLiteral("^no profile %1 - the current profile stays 2$").arg(index));
        expectDebug(QStringLiteral("^settings not written: there is no profile %1 to replace$").arg(index));
        QVERIFY(!store.setCurrentProfile(index));
        // The current profile stays 2 after the refusal, and profile() gives nothing for the
        // index.
        QCOMPARE(store.currentProfile(), 2);
        QVERIFY(!store.profile(index));
        QVERIFY(!store.replaceProfile(index, fx.path("modules/setting/pD.bin")));
    }

    void resetApconfigRestoresGlobals()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
        store.setGlobalData("mouse/profileNo", 5);
        QVERIFY(store.resetApconfig());
        QCOMPARE(store.getGlobalData("common/name").toString(), QStringLiteral("factory"));
        // The global values now come from apConfigD.bin: its name and selectGun 3.
        QCOMPARE(store.getGlobalData("mouse/selectGun").toInt(), 3);
        // profileNo is absent from the factory copy, so the reset removes the 5 set above instead
        // of keeping it.
        QVERIFY(!store.getGlobalData("mouse/profileNo").isValid());
        QVERIFY(store.allWritten());
        // After allWritten, apConfig.bin equals the factory copy byte for byte.
        QCOMPARE(fx.read("modules/setting/apConfig.bin"), fx.read("modules/setting/apConfigD.bin"));
    }

    void resetApconfigWithoutFactoryCopyKeepsTheFile()
    {
        StoreFixture fx;
        QVERIFY(QFile::remove(fx.path("modules/setting/apConfigD.bin")));
        SettingsStore store(fx.root());
        store.setGlobalData("mouse/profileNo", 5);
        expectDebug("^not read: cannot open .*apConfigD.bin: No such file or directory$");
        // The factory copy is reported twice: once when it is read and once when the write is
        // refused.
        expectDebug("^settings not written: cannot open .*apConfigD.bin: No such file or directory$");
        QVERIFY(!store.resetApconfig());
        // The failed reset keeps both the globals in memory and the file on disk.
        QCOMPARE(store.getGlobalData("mouse/profileNo").toInt(), 5);
        QCOMPARE(store.getGlobalData("common/name").toString(), QStringLiteral("application"));
        QVERIFY(fx.read("modules/setting/apConfig.bin").contains("profileNo=5"));
        // A later global write still succeeds and reaches apConfig.bin.
        QVERIFY(store.setGlobalData("mouse/selectGun", 7));
        QVERIFY(fx.read("modules/setting/apConfig.bin").contains("selectGun=7"));
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
