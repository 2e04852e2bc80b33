// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles.h"
#include "dataroot.h"
#include "settingskeys.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The data root holds what the person made or changed; the factory files are read from the
// installed modules/ folder, and so is any file the root lacks.
namespace {

using TestFiles::read;
using TestFiles::write;

// Every file under dir, relative to it, but the store's lock.
QStringList files(const QString &dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QDir(dir).relativeFilePath(it.next());
        if (name != QLatin1String("setting/.store.lock"))
            found << name;
    }
    found.sort();
    return found;
}

// An installed program: <prefix>/bin and the factory files in <prefix>/share/ospra/modules.
struct Install
{
    Install()
    {
        QDir(prefix.path()).mkpath(QStringLiteral("bin"));
        write(factory("setting/apConfig.bin"), "[common]\ndeviceCount=1\nname=Q880\n[0]\nvid=04d9\npid=8008\n[mouse]\nprofileNo=0\n");
        write(factory("setting/apConfigD.bin"), "[common]\ndeviceCount=1\nname=Q880\nlanguage=English\n[0]\nvid=04d9\npid=8008\n");
        write(factory("setting/name.bin"), "[profile]\nprofileName=Standard0, loaderfenwyk\n");
        write(factory("gun/gunData.bin"), "[gunData]\n0=M416, L-Click, 9, 0, 5, 0\n");
        write(factory("i18n/English.ini"), "[main]\ntotal=1\n0=Save\n");
        write(factory("i18n/German.ini"), "[main]\ntotal=1\n0=Speichern\n");
        write(factory("setting/pD.bin"), "[mouse]\ndpiCount=8\n");
        for (int i = 1; i <= SettingsStore::kProfileCount; ++i)
            write(factory(QStringLiteral("setting/p%1.bin").arg(i)), "[mouse]\ndpiCount=8\n");
    }
    QString bin() const { return prefix.filePath(QStringLiteral("bin")); }
    QString modules() const { return prefix.filePath(QStringLiteral("share/ospra/modules")); }
    QString factory(const QString &relative) const { return modules() + '/' + relative; }

    QTemporaryDir prefix;
};

} // namespace

class TstDataRoot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
        qputenv("LC_ALL", "de_DE.UTF-8");
        qunsetenv("LANGUAGE");
    }
    void cleanup()
    {
        DataPaths::setFactory(QString());
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    }

    // A first start copies nothing: the person's folder gets the language the session asks for, and
    // everything else is read from the installed files.
    void firstStartStoresOnlyTheLanguage()
    {
        const Install install;
        QString why;
        const QString root = DataRoot::enter(install.bin(), QString(), &why);
        QCOMPARE(why, QString());
        QCOMPARE(root, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QCOMPARE(files(root + QStringLiteral("/modules")), QStringList{QStringLiteral("setting/apConfig.bin")});
        QCOMPARE(DataPaths::factory(), install.modules());
        SettingsStore store;
        QCOMPARE(store.getGlobalData(SettingsKeys::language).toString(), QStringLiteral("German"));
        QCOMPARE(store.getGlobalData(SettingsKeys::name).toString(), QStringLiteral("Q880"));
        QCOMPARE(DataPaths::deviceTable(), install.factory("setting/apConfig.bin"));
        QCOMPARE(LangTables().getLangStrings(QStringLiteral("main"), QStringLiteral("German")), QStringList{"Speichern"});
    }

    // Earlier versions filled the default folder with copies; a folder named on the command line
    // may be a portable or test root with files of its own, and is used as it is.
    void onlyTheDefaultFolderIsMigrated_data()
    {
        QTest::addColumn<bool>("explicitDir");
        QTest::addColumn<bool>("migrated");
        QTest::newRow("default folder") << false << true;
        QTest::newRow("--data-dir") << true << false;
    }
    void onlyTheDefaultFolderIsMigrated()
    {
        QFETCH(bool, explicitDir);
        QFETCH(bool, migrated);
        const Install install;
        const QTemporaryDir chosen;
        const QString root = explicitDir ? chosen.path() : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDirIterator it(install.modules(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            write(root + "/modules/" + QDir(install.modules()).relativeFilePath(from), read(from));
        }
        write(root + "/modules/setting/p2.bin", "[mouse]\ndpiCount=4\n");
        const QStringList before = files(root + "/modules");

        QString why;
        QCOMPARE(DataRoot::enter(install.bin(), explicitDir ? root : QString(), &why), root);
        QCOMPARE(why, QString());
        const QStringList after = files(root + "/modules");
        QCOMPARE(after == QStringList({"setting/apConfig.bin", "setting/p2.bin"}), migrated);
        QCOMPARE(after == before, !migrated);
        SettingsStore store;
        QVERIFY(store.setCurrentProfile(1));
        QCOMPARE(store.getData(SettingsKeys::dpiCount, false).toInt(), 4);
    }

    // A file the root lacks is read from the factory folder; its first change writes the root's own
    // copy with the change, and the factory file stays as installed.
    void changesGoToTheRootAndFactoryFilesStay()
    {
        const Install install;
        const QTemporaryDir root;
        QString why;
        QCOMPARE(DataRoot::enter(install.bin(), root.path(), &why), root.path());
        const QStringList factoryBefore = files(install.modules());
        const QByteArray factoryP1 = read(install.factory("setting/p1.bin"));

        DataFiles data;
        QVERIFY(data.store.setData(SettingsKeys::reportRate, 2));
        QVERIFY(data.names.updataNameList(0, {QStringLiteral("fire"), QStringLiteral("burst")}));
        QVERIFY(data.recoil.mouseSaveGundata(QStringLiteral("1"), {"AKM", "L-Click", 9, 0, 7, 0}));
        QVERIFY(data.store.setGlobalData(SettingsKeys::profileNo, 1));

        QCOMPARE(files(root.filePath("modules")),
                 QStringList({"gun/gunData.bin", "setting/apConfig.bin", "setting/name.bin", "setting/p1.bin"}));
        const QByteArray own = read(root.filePath("modules/setting/p1.bin"));
        QVERIFY2(own.contains("dpiCount=8") && own.contains("reportRate=2"), own.constData());
        QVERIFY(data.names.names(2).contains(QStringLiteral("Standard0")));
        QCOMPARE(data.recoil.getGunDataKey(), QStringList({"0", "1"}));
        QVERIFY(!read(root.filePath("modules/setting/apConfig.bin")).contains("deviceCount"));
        QCOMPARE(files(install.modules()), factoryBefore);
        QCOMPARE(read(install.factory("setting/p1.bin")), factoryP1);

        // A language file of the person's own is read before the factory's.
        write(root.filePath("modules/i18n/German.ini"), "[main]\ntotal=1\n0=Sichern\n");
        QCOMPARE(data.lang.getLangStrings(QStringLiteral("main"), QStringLiteral("German")), QStringList{"Sichern"});
        QCOMPARE(data.lang.getLangStrings(QStringLiteral("main"), QStringLiteral("English")), QStringList{"Save"});
        write(root.filePath("modules/i18n/Klingon.ini"), "[main]\ntotal=1\n0=Qapla'\n");
        QCOMPARE(data.lang.languages(), QStringList({"English", "German", "Klingon"}));
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TstDataRoot)
#include "tst_dataroot.moc"
