// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomicfile.h"
#include "datapaths.h"
#include "layoutmigration.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A per-user folder that an earlier version filled with copies of every factory file becomes one
// that holds only what the person changed, and reads the rest from a newer package's files.
namespace {

using TestFiles::read;
using TestFiles::write;

// Every file under dir with its content, but the store's lock.
QMap<QString, QByteArray> contents(const QString &dir)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(dir).relativeFilePath(path);
        if (name != QLatin1String("setting/.store.lock"))
            found.insert(name, read(path));
    }
    return found;
}

// The recoil table as every earlier build shipped it.
const QByteArray kEarlierGunData = "[gunData]\n0=M416, L-Click, 9, 0, 5, 0\n1=AKM, L-Click, 9, 0, 7, 0\n"
                                   "2=M16A4, L-Click, 9, 0, 8, 0\n3=SCAR-L, L-Click, 10, 0, 6, 0\n"
                                   "4=UNP9, L-Click, 10, 0, 4, 0\n5=Thomson, L-Click, 10, 0, 5, 0\n";

QByteArray apConfig(const QByteArray &pid, const QByteArray &mouse)
{
    return "[common]\ndeviceCount=1\nname=Q880\nautoStart=0\n\n[0]\ntype=0\nvid=04d9\npid=" + pid + "\n\n[mouse]\n" + mouse;
}

struct Case
{
    const char *file;
    QByteArray oldFactory;  // what the earlier version copied
    QByteArray copy;        // the person's folder before the migration
    QByteArray newFactory;  // the newer package
    bool kept;
};

const QList<Case> &cases()
{
    static const QList<Case> all = {
        {"setting/p1.bin", "[mouse]\ndpiCount=8\n", "[mouse]\ndpiCount=8\n", "[mouse]\ndpiCount=8\n", false},
        {"setting/p2.bin", "[mouse]\ndpiCount=8\n", "[mouse]\ndpiCount=4\n", "[mouse]\ndpiCount=8\n", true},
        {"setting/pD.bin", "[mouse]\ndpiCount=8\n", "[mouse]\ndpiCount=8\n", "[mouse]\ndpiCount=6\n", true},
        {"setting/name.bin", "[profile]\nprofileName=Standard0, x\n", "[profile]\nprofileName=Standard0, x\n",
         "[profile]\nprofileName=Standard0, x\n", false},
        {"gun/gunData.bin", kEarlierGunData, kEarlierGunData, "[gunData]\n0=M4, L-Click, 9, 0, 5, 0\n", false},
        {"i18n/English.ini", "[main]\ntotal=1\n0=Save\n", "[main]\ntotal=1\n0=Save\n", "[main]\ntotal=1\n0=Save\n", false},
        {"i18n/German.ini", "[main]\ntotal=1\n0=Sichern\n", "[main]\ntotal=1\n0=Speichern\n",
         "[main]\ntotal=1\n0=Sichern\n", true},
        {"img/logo.png", "old picture", "old picture", "new picture", false},
        {"img/skin1/index/ask.png", "old picture", "old picture", "new picture", false},
        {"macro/fire.bin", QByteArray(), "[config]\nname=fire\n", QByteArray(), true},
    };
    return all;
}

// The earlier version's layout: every factory file copied, then changed by the person.
void fillEarlierLayout(const QString &root)
{
    for (const Case &c : cases())
        write(root + "/modules/" + c.file, c.copy);
    write(root + "/modules/" + DataPaths::kApConfig.mid(8),
          apConfig("0001", "profileNo=3\nselectGun=0, 1, 2\n").replace("[common]\n", "[common]\nlanguage=German\n"));
}

void fillNewFactory(const QString &factory)
{
    for (const Case &c : cases()) {
        if (!c.newFactory.isNull())
            write(factory + '/' + c.file, c.newFactory);
    }
    write(factory + "/setting/apConfig.bin", apConfig("0002", "profileNo=0\nselectGun=0, 1, 2\n"));
    for (int i = 3; i <= SettingsStore::kProfileCount; ++i)
        write(factory + QStringLiteral("/setting/p%1.bin").arg(i), "[mouse]\ndpiCount=8\n");
}

} // namespace

class TstLayoutMigration : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        AtomicFile::failStep(0);
        DataPaths::setFactory(QString());
    }

    // Whether the copy of each factory file is taken out is by its content: as the package had it
    // then (or as an earlier build did), or changed by the person.
    void dropsUnchangedCopiesAndKeepsTheRest()
    {
        QTemporaryDir root, factory;
        fillEarlierLayout(root.path());
        fillNewFactory(factory.path());
        QVERIFY(LayoutMigration::needed(root.path()));

        QString why;
        QVERIFY2(LayoutMigration::migrate(root.path(), factory.path(), &why), qPrintable(why));
        const QMap<QString, QByteArray> after = contents(root.filePath("modules"));
        for (const Case &c : cases())
            QVERIFY2(after.contains(c.file) == c.kept && (!c.kept || after.value(c.file) == c.copy), c.file);
        QVERIFY(!LayoutMigration::needed(root.path()));
        QVERIFY(!QFileInfo::exists(root.filePath("modules/img")));
        QVERIFY(QFileInfo::exists(root.filePath("modules/i18n")));

        // What the person chose stays, and the rest is the newer package's: its device entry and
        // its recoil table.
        DataPaths::setRoot(root.path());
        DataPaths::setFactory(factory.path());
        SettingsStore store(root.path());
        QCOMPARE(store.getGlobalData(SettingsKeys::language).toString(), QStringLiteral("German"));
        QCOMPARE(store.getGlobalData(SettingsKeys::profileNo).toInt(), 3);
        QCOMPARE(store.getGlobalData(SettingsKeys::name).toString(), QStringLiteral("Q880"));
        QCOMPARE(DataPaths::deviceTable(), factory.filePath("setting/apConfig.bin"));
        QVERIFY(!read(root.filePath(DataPaths::kApConfig)).contains("deviceCount"));
        QCOMPARE(store.profilePath(0), factory.filePath("setting/p1.bin"));
        QCOMPARE(store.getData(SettingsKeys::dpiCount, true).toInt(), 8);

        // A second start finds nothing to do and writes nothing.
        AtomicFile::failStep(1);
        QVERIFY(LayoutMigration::migrate(root.path(), factory.path(), &why));
        QCOMPARE(AtomicFile::stepsTaken(), 0);
        QCOMPARE(contents(root.filePath("modules")), after);
    }

    // Every step of writing the new settings fails in turn, as on a full disk: the migration says
    // so and the folder is as it was, so the earlier layout keeps working and is taken up again.
    void fullDiskLeavesTheFolderAsItWas()
    {
        QTemporaryDir factory;
        fillNewFactory(factory.path());
        int step = 1;
        for (;; ++step) {
            QTemporaryDir root;
            fillEarlierLayout(root.path());
            const QMap<QString, QByteArray> before = contents(root.filePath("modules"));
            AtomicFile::failStep(step);
            QString why;
            const bool migrated = LayoutMigration::migrate(root.path(), factory.path(), &why);
            const bool fired = AtomicFile::stepsTaken() >= step;
            AtomicFile::failStep(0);
            if (!fired) {
                QVERIFY(migrated);
                break;
            }
            QVERIFY2(!migrated, qPrintable(QStringLiteral("step %1 failed, yet the migration reported success").arg(step)));
            QVERIFY2(why.contains(QStringLiteral("No space left on device")), qPrintable(why));
            QCOMPARE(contents(root.filePath("modules")), before);
            QVERIFY(LayoutMigration::needed(root.path()));
        }
        QVERIFY(step > 1);
    }

    // Settings that cannot be read whole are not rewritten from what could be read of them.
    void damagedSettingsAreLeftAlone()
    {
        QTemporaryDir root, factory;
        fillEarlierLayout(root.path());
        fillNewFactory(factory.path());
        write(root.filePath(DataPaths::kApConfig), "[common]\ndeviceCount=1\nlanguage=German\nthis is no key\n");
        const QMap<QString, QByteArray> before = contents(root.filePath("modules"));
        const QRegularExpression damaged(QStringLiteral("apConfig.bin is damaged: .* - read for what it holds"));
        QTest::ignoreMessage(QtWarningMsg, damaged);
        QTest::ignoreMessage(QtWarningMsg, damaged);
        QString why;
        QVERIFY(!LayoutMigration::migrate(root.path(), factory.path(), &why));
        QVERIFY2(why.contains(QStringLiteral("apConfig.bin")), qPrintable(why));
        QCOMPARE(contents(root.filePath("modules")), before);
    }
};

QTEST_GUILESS_MAIN(TstLayoutMigration)
#include "tst_layoutmigration.moc"
