// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomicfile.h"
#include "dataroot.h"
#include "storefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Seeding a data root from the factory copy: what a first start finds, what a later start keeps.
namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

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

// What the factory copy holds under name: for a profile, which seeding checks, one that loads back.
QByteArray factoryContent(const QString &name)
{
    const QByteArray text = "factory " + name.toUtf8();
    static const QRegularExpression profile(QStringLiteral("^setting/p([0-9]+|D)\\.bin$"));
    return profile.match(name).hasMatch() ? StoreFixture::validProfile(text) : text;
}

} // namespace

class TstDataRoot : public QObject
{
    Q_OBJECT

private slots:
    void seedCopiesWhatIsMissing_data();
    void seedCopiesWhatIsMissing();
    void unreadableFactoryFileIsReported();
    void seedingNeverWritesThroughALink_data();
    void seedingNeverWritesThroughALink();
    void fullDiskIsReportedAndLeavesNoPartCopy();
    void damagedFactoryProfileIsNotSeeded_data();
    void damagedFactoryProfileIsNotSeeded();
};

void TstDataRoot::seedCopiesWhatIsMissing_data()
{
    QTest::addColumn<QStringList>("present");  // files the user's root already holds, with "user" in them
    QTest::newRow("first start") << QStringList{};
    QTest::newRow("changed profile kept") << QStringList{"setting/p1.bin"};
    QTest::newRow("all there") << QStringList{"setting/p1.bin", "setting/apConfig.bin", "img/skin1/index/ask.png",
                                              "macro/.keep"};
}

void TstDataRoot::seedCopiesWhatIsMissing()
{
    QFETCH(QStringList, present);
    QTemporaryDir factory, root;
    const QStringList shipped = {"setting/p1.bin", "setting/apConfig.bin", "img/skin1/index/ask.png", "macro/.keep"};
    for (const QString &name : shipped)
        write(factory.filePath(name), factoryContent(name));
    // Installed files are read-only; the user's copies must not be.
    QFile::setPermissions(factory.filePath("setting/p1.bin"), QFile::ReadOwner | QFile::ReadGroup);
    for (const QString &name : present)
        write(root.filePath("modules/" + name), "user");

    QVERIFY(DataRoot::seed(root.path(), factory.path()));

    QCOMPARE(files(root.filePath("modules")), files(factory.path()));  // nothing staged is left behind
    for (const QString &name : shipped) {
        const QString copy = root.filePath("modules/" + name);
        QCOMPARE(read(copy), present.contains(name) ? QByteArray("user") : factoryContent(name));
        QVERIFY2(QFileInfo(copy).isWritable(), qPrintable(name));
    }
    for (const char *dir : {"setting", "macro", "gun", "i18n", "img"})
        QVERIFY(QFileInfo(root.filePath("modules/" + QLatin1String(dir))).isDir());
}

void TstDataRoot::unreadableFactoryFileIsReported()
{
    QTemporaryDir factory, root;
    write(factory.filePath("setting/p1.bin"), factoryContent("setting/p1.bin"));
    // A file whose reading fails half-way for anyone, root included.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), factory.filePath("setting/p2.bin")));

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^not read: cannot read .*/setting/p2.bin: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot copy .*/setting/p2.bin to .*/p2.bin.seeding: cannot read ")));
    QVERIFY(!DataRoot::seed(root.path(), factory.path()));

    QCOMPARE(read(root.filePath("modules/setting/p1.bin")), factoryContent("setting/p1.bin"));
    QCOMPARE(files(root.filePath("modules")), QStringList{"setting/p1.bin"});  // no empty or partial p2.bin
}

void TstDataRoot::seedingNeverWritesThroughALink_data()
{
    QTest::addColumn<QString>("name");  // under the user's modules/, what is there before seeding
    QTest::addColumn<QString>("kind");  // "link": to the outside file, "dangling": to where it would be
    QTest::addColumn<QByteArray>("seeded");  // setting/p5.bin afterwards
    QTest::newRow("link at the staging name") << "setting/p5.bin.seeding" << "link" << factoryContent("setting/p5.bin");
    QTest::newRow("dangling link at the staging name") << "setting/p5.bin.seeding" << "dangling" << factoryContent("setting/p5.bin");
    QTest::newRow("copy a crash left half-written") << "setting/p5.bin.seeding" << "half" << factoryContent("setting/p5.bin");
    // The user's own link is theirs: it is neither replaced nor followed.
    QTest::newRow("dangling link at the file's name") << "setting/p5.bin" << "dangling" << QByteArray("<missing>");
}

void TstDataRoot::seedingNeverWritesThroughALink()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QByteArray, seeded);
    QTemporaryDir factory, root, outside;
    write(factory.filePath("setting/p1.bin"), factoryContent("setting/p1.bin"));
    write(factory.filePath("setting/p5.bin"), factoryContent("setting/p5.bin"));
    const QString victim = outside.filePath("victim");
    if (kind == "link")
        write(victim, "someone else's");
    const QString planted = root.filePath("modules/" + name);
    QDir().mkpath(QFileInfo(planted).absolutePath());
    if (kind == "half")
        write(planted, "fact");
    else
        QVERIFY(QFile::link(victim, planted));

    QVERIFY(DataRoot::seed(root.path(), factory.path()));

    QCOMPARE(read(victim), kind == "link" ? QByteArray("someone else's") : QByteArray("<missing>"));
    QCOMPARE(read(root.filePath("modules/setting/p5.bin")), seeded);
    QCOMPARE(read(root.filePath("modules/setting/p1.bin")), factoryContent("setting/p1.bin"));
    QVERIFY(!QFileInfo(root.filePath("modules/setting/p5.bin.seeding")).isSymLink());
    QVERIFY(!QFileInfo::exists(root.filePath("modules/setting/p5.bin.seeding")));
}

// Every step of writing the copies fails in turn, as on a full disk: the seed says so, and each file
// is there whole or not at all.
void TstDataRoot::fullDiskIsReportedAndLeavesNoPartCopy()
{
    QTemporaryDir factory;
    const QStringList shipped = {"setting/p1.bin", "setting/apConfig.bin", "img/skin1/index/ask.png"};
    for (const QString &name : shipped)
        write(factory.filePath(name), factoryContent(name));
    int step = 1;
    for (;; ++step) {
        QTemporaryDir root;
        AtomicFile::failStep(step);
        const bool seeded = DataRoot::seed(root.path(), factory.path());
        const bool fired = AtomicFile::stepsTaken() >= step;
        AtomicFile::failStep(0);
        if (!fired) {
            QVERIFY(seeded);
            QCOMPARE(files(root.filePath("modules")), files(factory.path()));
            break;
        }
        QVERIFY2(!seeded, qPrintable(QStringLiteral("step %1 failed, yet the seed reported success").arg(step)));
        const QStringList left = files(root.filePath("modules"));
        QCOMPARE(left.size(), shipped.size() - 1);
        for (const QString &name : left)
            QCOMPARE(read(root.filePath("modules/" + name)), factoryContent(name));
    }
    QVERIFY(step > shipped.size());
}

// A factory profile is checked as an imported one is: an emptied or damaged one is not copied, the
// seed says which and why, and every other file is seeded.
void TstDataRoot::damagedFactoryProfileIsNotSeeded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty factory profile") << "setting/pD.bin" << QByteArray()
                                           << "holds no profile: mouse/dpiValueArray is missing or not 8 number(s) from 0 to 65535";
    QTest::newRow("profile of junk") << "setting/p3.bin" << QByteArray("junk\n") << "line 1 is no key, section or comment";
    QTest::newRow("no DPI stage in use")
        << "setting/p10.bin" << factoryContent("setting/p10.bin").replace("currentDpiCount=4", "currentDpiCount=0")
        << "holds no profile: mouse/currentDpiCount is missing or not 1 number(s) from 1 to 8";
}

void TstDataRoot::damagedFactoryProfileIsNotSeeded()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    QTemporaryDir factory, root;
    const QStringList shipped = {"setting/p1.bin", "setting/apConfig.bin", "macro/.keep"};
    for (const QString &file : shipped)
        write(factory.filePath(file), factoryContent(file));
    write(factory.filePath(name), content);

    if (content.startsWith("junk"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("line 1 is no key, section or comment - ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot copy .*/%1 to .*: ").arg(name)));
    QString error;
    QVERIFY(!DataRoot::seed(root.path(), factory.path(), &error));
    QVERIFY2(error.startsWith(factory.filePath(name)) && error.contains(why), qPrintable(error));
    QStringList seeded = shipped;
    seeded.sort();
    QCOMPARE(files(root.filePath("modules")), seeded);
    for (const QString &file : shipped)
        QCOMPARE(read(root.filePath("modules/" + file)), factoryContent(file));
}

QTEST_GUILESS_MAIN(TstDataRoot)
#include "tst_dataroot.moc"
