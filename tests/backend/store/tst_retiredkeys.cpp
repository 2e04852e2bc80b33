// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomicfile.h"
#include "datapaths.h"
#include "dataroot.h"
#include "inifile.h"
#include "retiredkeys.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Settings of version 1.0.0 held the mouse's description beside the person's choices; the first
// start of a later version takes the description out and keeps every choice.
namespace {

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every key of the file with its value, but the retired ones.
QMap<QString, QVariant> choices(const QString &path)
{
    const IniFile::Reader reader(path);
    QMap<QString, QVariant> kept;
    for (const QString &key : reader.settings().allKeys()) {
        if (!RetiredKeys::kMouseDescription.contains(key))
            kept.insert(key, reader.settings().value(key));
    }
    return kept;
}

QStringList retiredIn(const QString &path)
{
    const IniFile::Reader reader(path);
    QStringList held;
    for (const QString &key : RetiredKeys::kMouseDescription) {
        if (reader.settings().contains(key))
            held << key;
    }
    return held;
}

} // namespace

class TstRetiredKeys : public QObject
{
    Q_OBJECT

private slots:
    // The info line is what this test reads.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("ospra.*=true")); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void firstStartTakesOutTheDescription_data()
    {
        const QByteArray shipped = read(QStringLiteral(OSPRA_LEGACY_APCONFIG));
        QVERIFY(shipped.contains("isGun=true"));
        QByteArray edited = shipped;
        // The person's choices and hand edits: a mouse said to have no recoil functions, a garbled
        // button count, a key no version knows, a language.
        edited.replace("isGun=true", "isGun=false").replace("keyCount=8", "keyCount=eight");
        edited.replace("profileNo=0", "profileNo=4\nfavourite=7").replace("autoStart=0", "autoStart=1\nlanguage=German");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("named");  // a value the log line names
        QTest::newRow("as 1.0.0 shipped it") << shipped << "mouse/isGun=true";
        QTest::newRow("edited by hand") << edited
                                        << "mouse/isGun=false; mouse/isColorful=true; mouse/is55328=false; mouse/keyCount=eight";
    }
    void firstStartTakesOutTheDescription()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, named);
        QTemporaryDir root;
        const QTemporaryDir program;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("modules/setting")));
        const QString settings = root.filePath(DataPaths::kApConfig);
        const QString factory = root.filePath(DataPaths::kApConfigFactory);
        write(settings, before);
        write(factory, read(QStringLiteral(OSPRA_LEGACY_APCONFIG)));
        const QMap<QString, QVariant> kept = choices(settings);
        QVERIFY(kept.contains(QStringLiteral("mouse/profileNo")) && kept.contains(QStringLiteral("1/pid")));

        const QString line = QStringLiteral("^%1 no longer holds the mouse's description.*%2");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(line.arg(QRegularExpression::escape(settings), QRegularExpression::escape(named))));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(line.arg(QRegularExpression::escape(factory), QString())));
        QString why;
        QCOMPARE(DataRoot::enter(program.path(), root.path(), &why), root.path());
        QCOMPARE(why, QString());
        QCOMPARE(retiredIn(settings), QStringList());
        QCOMPARE(retiredIn(factory), QStringList());
        QCOMPARE(choices(settings), kept);
        QCOMPARE(choices(factory), choices(QStringLiteral(OSPRA_LEGACY_APCONFIG)));

        // Once out, a later start writes nothing.
        const QByteArray after = read(settings);
        AtomicFile::failStep(0);
        QCOMPARE(DataRoot::enter(program.path(), root.path(), &why), root.path());
        QCOMPARE(AtomicFile::stepsTaken(), 0);
        QCOMPARE(read(settings), after);
    }

    // A file that cannot be rewritten stays whole as it was; the program starts and says why.
    void failedRewriteKeepsTheFile()
    {
        QTemporaryDir root;
        const QTemporaryDir program;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("modules/setting")));
        const QString settings = root.filePath(DataPaths::kApConfig);
        write(settings, read(QStringLiteral(OSPRA_LEGACY_APCONFIG)));
        AtomicFile::failStep(1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^the mouse's former description stays in the settings: .*No space left on device")));
        QString why;
        QCOMPARE(DataRoot::enter(program.path(), root.path(), &why), root.path());
        AtomicFile::failStep(0);
        QCOMPARE(read(settings), read(QStringLiteral(OSPRA_LEGACY_APCONFIG)));
    }
};

QTEST_GUILESS_MAIN(TstRetiredKeys)
#include "tst_retiredkeys.moc"
