#include "../backend/expectwarning.h"
#include "atomicfile.h"
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

// Files written whole whatever step fails, reads that refuse what is not a plain settings file.
class StorageFilesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QStringList entries() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { AtomicFile::failStep(0); }

    // Steps of one write: create, write, sync, close, rename, folder sync.
    void failedStepKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("named");
        QTest::newRow("create") << 1 << "create a temporary file";
        QTest::newRow("write") << 2 << "write";
        QTest::newRow("sync") << 3 << "flush to disk";
        QTest::newRow("close") << 4 << "close";
        QTest::newRow("rename") << 5 << "rename over";
    }
    void failedStepKeepsTheOldFile()
    {
        QFETCH(int, step);
        QFETCH(QString, named);
        write("f.bin", "old content\n");
        AtomicFile::failStep(step);
        QString error;
        expectWarning("^cannot " + named + " .*: No space left on device - the old file is kept$");
        QVERIFY(!AtomicFile::write(path("f.bin"), "new content\n", &error));
        QVERIFY2(error.contains(named) && error.contains("No space left"), qPrintable(error));
        QCOMPARE(read("f.bin"), QByteArray("old content\n"));
        QCOMPARE(entries(), QStringList{"f.bin"});
        AtomicFile::failStep(0);
        QVERIFY(AtomicFile::write(path("f.bin"), "new content\n"));
        QCOMPARE(read("f.bin"), QByteArray("new content\n"));
        QCOMPARE(entries(), QStringList{"f.bin"});
    }

    void createNeverReplaces()
    {
        write("taken.bin", "mine");
        expectWarning("^cannot rename over .*taken.bin: File exists - the old file is kept$");
        QVERIFY(!AtomicFile::create(path("taken.bin"), "theirs"));
        QCOMPARE(read("taken.bin"), QByteArray("mine"));
        QVERIFY(AtomicFile::create(path("free.bin"), "new"));
        QCOMPARE(read("free.bin"), QByteArray("new"));
        AtomicFile::failStep(6);
        expectWarning("^cannot flush the folder of .*late.bin: No space left on device - the old file is kept$");
        QVERIFY(!AtomicFile::create(path("late.bin"), "new"));
        QVERIFY(!QFile::exists(path("late.bin")));
        QCOMPARE(entries(), (QStringList{"free.bin", "taken.bin"}));
    }

    void readRefusesWhatIsNoPlainFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("pipe") << "pipe" << "not a regular file";
        QTest::newRow("folder") << "folder" << "not a regular file";
        QTest::newRow("too large") << "large" << "larger than";
        QTest::newRow("missing") << "absent" << "cannot open";
    }
    void readRefusesWhatIsNoPlainFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, why);
        QVERIFY(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600) == 0 || QFile::exists(path("pipe")));
        QDir(m_dir->path()).mkpath("folder");
        write("large", QByteArray(1001, 'x'));
        QByteArray bytes = "untouched";
        QString error;
        expectWarning("^not read: .*" + why);
        QVERIFY(!AtomicFile::read(path(name), &bytes, &error, 1000));
        QVERIFY2(error.contains(why), qPrintable(error));
        QCOMPARE(bytes, QByteArray("untouched"));
        write("small", QByteArray(1000, 'x'));
        QVERIFY(AtomicFile::read(path("small"), &bytes, &error, 1000));
        QCOMPARE(bytes.size(), 1000);
    }

    void onlyPlainValuesReachTheParser_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("taken");
        QTest::newRow("numbers and text") << QByteArray("[mouse]\nrate=3\nlist=1, 2, 3\nname=a@b\n") << true;
        QTest::newRow("escaped at") << QByteArray("[macro]\nname=@@home\n") << true;
        QTest::newRow("empty list") << QByteArray("[gun]\nselect=@Invalid()\n") << true;
        QTest::newRow("at inside quotes") << QByteArray("[macro]\n0=\"1,@\"\n") << true;
        QTest::newRow("comments and headers") << QByteArray("; @Variant(x)\n[@Variant(x)]\n") << true;
        QTest::newRow("variant") << QByteArray("[config]\ntotal=@Variant(\\0\\0\\0\\x7f)\n") << false;
        QTest::newRow("byte array") << QByteArray("[a]\nb=@ByteArray(xyz)\n") << false;
        QTest::newRow("quoted variant") << QByteArray("[a]\nb=\"@Variant(x)\"\n") << false;
        QTest::newRow("list item") << QByteArray("[a]\nb=1, @DateTime(x)\n") << false;
        QTest::newRow("escaped at sign") << QByteArray("[a]\nb=\\x40Variant(x)\n") << false;
        QTest::newRow("octal at sign") << QByteArray("[a]\nb=\\100Variant(x)\n") << false;
        QTest::newRow("wrapping escape") << QByteArray("[a]\nb=\\x10040Variant(x)\n") << false;
        QTest::newRow("continued line") << QByteArray("[a]\nb=1, \\\n@Variant(x)\n") << false;
    }
    void onlyPlainValuesReachTheParser()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, taken);
        QCOMPARE(IniFile::problem(content).isEmpty(), taken);
        write("s.ini", content);
        if (!taken)
            expectWarning("s.ini refused: line \\d+ holds a value that is not plain text or a number - read as empty$");
        const IniFile::Reader reader(path("s.ini"));
        QCOMPARE(reader.ok(), taken);
        if (!taken)
            QVERIFY(reader.settings().allKeys().isEmpty());
    }

    void updateKeepsOtherKeysAndRefusesAHostileFile()
    {
        write("s.ini", "[mouse]\nrate=3\nkeep=yes\n");
        QVERIFY(IniFile::update(path("s.ini"), [](QSettings &s) { s.setValue("mouse/rate", 1); }));
        const IniFile::Reader reader(path("s.ini"));
        QCOMPARE(reader.settings().value("mouse/rate").toInt(), 1);
        QCOMPARE(reader.settings().value("mouse/keep").toString(), QStringLiteral("yes"));
        const QByteArray hostile = "[mouse]\nrate=@Variant(\\0\\0\\0\\x7f)\n";
        write("s.ini", hostile);
        QString error;
        expectWarning("s.ini refused: line 2 holds a value that is not plain text or a number - read as empty$");
        expectWarning("^not changed: .*s.ini: line 2 holds a value that is not plain text or a number$");
        QVERIFY(!IniFile::update(path("s.ini"), [](QSettings &s) { s.setValue("mouse/rate", 2); }, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(read("s.ini"), hostile);
    }
};

QTEST_GUILESS_MAIN(StorageFilesTest)
#include "tst_storagefiles.moc"
