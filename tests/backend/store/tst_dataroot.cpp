#include "dataroot.h"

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

// Every file under dir, relative to it.
QStringList files(const QString &dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir).relativeFilePath(it.next());
    found.sort();
    return found;
}

} // namespace

class TstDataRoot : public QObject
{
    Q_OBJECT

private slots:
    void seedCopiesWhatIsMissing_data();
    void seedCopiesWhatIsMissing();
    void unreadableFactoryFileIsReported();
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
        write(factory.filePath(name), "factory " + name.toUtf8());
    // Installed files are read-only; the user's copies must not be.
    QFile::setPermissions(factory.filePath("setting/p1.bin"), QFile::ReadOwner | QFile::ReadGroup);
    for (const QString &name : present)
        write(root.filePath("modules/" + name), "user");

    QVERIFY(DataRoot::seed(root.path(), factory.path()));

    QCOMPARE(files(root.filePath("modules")), files(factory.path()));  // nothing staged is left behind
    for (const QString &name : shipped) {
        const QString copy = root.filePath("modules/" + name);
        QCOMPARE(read(copy), present.contains(name) ? QByteArray("user") : "factory " + name.toUtf8());
        QVERIFY2(QFileInfo(copy).isWritable(), qPrintable(name));
    }
    for (const char *dir : {"setting", "macro", "gun", "i18n", "img"})
        QVERIFY(QFileInfo(root.filePath("modules/" + QLatin1String(dir))).isDir());
}

void TstDataRoot::unreadableFactoryFileIsReported()
{
    QTemporaryDir factory, root;
    write(factory.filePath("setting/p1.bin"), "one");
    // A file whose reading fails half-way for anyone, root included.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), factory.filePath("setting/p2.bin")));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot copy \".*/setting/p2.bin\" to ")));
    QVERIFY(!DataRoot::seed(root.path(), factory.path()));

    QCOMPARE(read(root.filePath("modules/setting/p1.bin")), QByteArray("one"));
    QCOMPARE(files(root.filePath("modules")), QStringList{"setting/p1.bin"});  // no empty or partial p2.bin
}

QTEST_GUILESS_MAIN(TstDataRoot)
#include "tst_dataroot.moc"
