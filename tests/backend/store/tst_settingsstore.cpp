#include "profilefiles.h"
#include "settingsstore.h"
#include "storefixture.h"

#include <QSettings>
#include <QTest>

class SettingsStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void recoveryReadsTheFactoryProfile()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
        QCOMPARE(store.getData("mouse/dpiCount", false).toInt(), 4);
        QCOMPARE(store.getData("mouse/dpiCount", true).toInt(), 8);
        QCOMPARE(store.getData("mouse/name", true).toString(), QStringLiteral("factory"));
    }

    void missingKeyIsInvalidNotZero()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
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
        QTest::newRow("single string") << QByteArray("abc") << QStringList();
        QTest::newRow("single number") << QByteArray("5") << QStringList();
        QTest::newRow("empty") << QByteArray("") << QStringList();
    }
    void dataListOnlyFromStoredLists()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, items);
        StoreFixture fx;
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
        expectWarning(QStringLiteral("^no profile %1 - the current profile stays 2$").arg(index));
        expectWarning(QStringLiteral("^settings not written: there is no profile %1 to replace$").arg(index));
        QVERIFY(!store.setCurrentProfile(index));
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
        QCOMPARE(store.getGlobalData("mouse/icType").toString(), QStringLiteral("560"));
        QCOMPARE(store.getGlobalData("mouse/keyCount").toInt(), 6);
        QVERIFY(!store.getGlobalData("mouse/profileNo").isValid());
        QVERIFY(store.allWritten());
        QCOMPARE(fx.read("modules/setting/apConfig.bin"), fx.read("modules/setting/apConfigD.bin"));
    }

    void resetApconfigWithoutFactoryCopyKeepsTheFile()
    {
        StoreFixture fx;
        QVERIFY(QFile::remove(fx.path("modules/setting/apConfigD.bin")));
        SettingsStore store(fx.root());
        store.setGlobalData("mouse/profileNo", 5);
        expectWarning("^not read: cannot open .*apConfigD.bin: No such file or directory$");
        expectWarning("^settings not written: cannot open .*apConfigD.bin: No such file or directory$");
        QVERIFY(!store.resetApconfig());
        QCOMPARE(store.getGlobalData("mouse/profileNo").toInt(), 5);
        QCOMPARE(store.getGlobalData("mouse/icType").toString(), QStringLiteral("553"));
        QVERIFY(fx.read("modules/setting/apConfig.bin").contains("profileNo=5"));
        QVERIFY(store.setGlobalData("mouse/keyCount", 7));
        QVERIFY(fx.read("modules/setting/apConfig.bin").contains("keyCount=7"));
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
