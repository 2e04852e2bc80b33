// SPDX-License-Identifier: GPL-3.0-or-later
#include "ospractlrun.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The settings commands of ospractl on a data folder holding its own copy of the shipped files.
class StoreCommandsTest : public QObject
{
    Q_OBJECT

private:
    // Copied into once, by initTestCase, and shared by every slot, which Qt runs in declaration
    // order: later tests start from what earlier ones left, such as profile 0 being current again
    // and the changed profile 5.
    QTemporaryDir m_data;

    OspractlRun run(const QStringList &args) { return runOspractl(args, m_data.path()); }

    // An unreadable or missing file reads as empty, so two missing files compare equal.
    QByteArray read(const QString &relative) const
    {
        QFile file(m_data.filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { QVERIFY(copyFactoryFiles(m_data.path())); }

    void setWritesTheCurrentProfileOnly()
    {
        // The listing runs before name.bin is opened here; the test then relies on that file
        // existing.
        QCOMPARE(run({"profile", "list"}).status, 0);
        QFile names(m_data.filePath("modules/setting/name.bin"));
        QVERIFY(names.open(QIODevice::ReadOnly));
        // Adding ", Game3" to the name list gives the mouse a profile 3 that "profile use"
        // accepts.
        const QByteArray withProfile3 = names.readAll().replace("profileName=Standard0", "profileName=Standard0, Game3");
        names.close();
        QVERIFY(names.open(QIODevice::WriteOnly | QIODevice::Truncate));
        names.write(withProfile3);
        names.close();
        QCOMPARE(run({"profile", "use", "3"}).status, 0);
        // Profile n lives in p<n+1>.bin: profile 0 is p1.bin, and the current profile 3 is p4.bin.
        const QByteArray p1 = read("modules/setting/p1.bin");
        QCOMPARE(run({"set", "mouse/reportRate", "1"}).status, 0);
        QCOMPARE(run({"set", "mouse/lightValue", "5", "0", "4"}).status, 0);
        QCOMPARE(run({"get", "mouse/reportRate"}).out, QStringLiteral("1\n"));
        // Values with several numbers come back joined by ", ".
        QCOMPARE(run({"get", "mouse/lightValue"}).out, QStringLiteral("5, 0, 4\n"));
        QVERIFY(read("modules/setting/p4.bin").contains("reportRate=1"));
        QCOMPARE(read("modules/setting/p1.bin"), p1);
        QCOMPARE(run({"global", "get", "mouse/profileNo"}).out, QStringLiteral("3\n"));
        QCOMPARE(run({"profile", "use", "0"}).status, 0);
        // Profile 0 still reads 3, because the two sets above went only to p4.bin.
        QCOMPARE(run({"get", "mouse/reportRate"}).out, QStringLiteral("3\n"));
    }

    void profileFilesMoveWhole()
    {
        QCOMPARE(run({"set", "mouse/scrollRate", "7"}).status, 0);
        const QString exported = m_data.filePath("one.pf");
        QCOMPARE(run({"profile", "export", "0", exported}).status, 0);
        // The import must copy the exported file byte for byte into p6.bin, which holds profile 5.
        QCOMPARE(run({"profile", "import", "5", exported}).status, 0);
        QCOMPARE(read("modules/setting/p6.bin"), read("one.pf"));
        // The first number is the target: profile 5's scrollRate=7 ends up in p8.bin, which holds
        // profile 7.
        QCOMPARE(run({"profile", "copy", "7", "5"}).status, 0);
        QVERIFY(read("modules/setting/p8.bin").contains("scrollRate=7"));
        QCOMPARE(run({"profile", "reset", "7"}).status, 0);
        // A reset makes profile 7's file equal to pD.bin, the factory profile.
        QCOMPARE(read("modules/setting/p8.bin"), read("modules/setting/pD.bin"));

    }

    // Relative names on the command line are the caller's: they land in the folder ospractl runs
    // in, never in the data directory.
    void relativeNamesAreTheCallers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("written");
        QTest::newRow("profile export") << QStringList{"profile", "export", "0", "out.pf"} << "out.pf";
        QTest::newRow("trace") << QStringList{"--emulate", "553", "--trace", "t.txt", "dpi-stage", "2"} << "t.txt";
        QTest::newRow("import reads there") << QStringList{"profile", "import", "5", "in.pf"} << "in.pf";
    }

    void relativeNamesAreTheCallers()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, written);
        QTemporaryDir caller;
        // Writes in.pf into the caller's folder by absolute path, so the import row has a file to
        // read there.
        QCOMPARE(run({"profile", "export", "1", caller.filePath("in.pf")}).status, 0);
        // Runs with the caller's folder as the working directory and names the data directory
        // explicitly.
        const OspractlRun r = runOspractlIn(caller.path(), QStringList{"--data-dir", m_data.path()} + args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        // For the import row in.pf already exists, so for it status 0 is what shows the relative
        // name was found there.
        QVERIFY(QFileInfo(caller.filePath(written)).size() > 0);
        QVERIFY(!QFileInfo::exists(m_data.filePath(written)));
    }

    // An export that cannot be written is a command not done (1), and the message names the file and
    // the reason.
    void failedExportSaysWhy_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("profile") << QStringList{"profile", "export", "0"};
        QTest::newRow("macro") << QStringList{"macro", "export", "Spare"};
    }
    void failedExportSaysWhy()
    {
        QFETCH(QStringList, args);
        if (args.first() == "macro")
            QCOMPARE(run({"macro", "create", "Spare"}).status, 0);
        // Spare is deleted however the test ends, so the macro list of macrosKeepTheUsersList does
        // not include it; the profile row runs the delete too, with its result ignored.
        const auto drop = qScopeGuard([&] { run({"macro", "delete", "Spare"}); });
        // The parent folder does not exist, so opening the target fails with ENOENT.
        const QString target = m_data.filePath("no-such-folder/out.pf");
        const OspractlRun r = run(args << target);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(target) && r.err.contains("No such file or directory"), qPrintable(r.err));
    }

    // Only a file that loads back as a profile is imported; anything else leaves the profile as it was.
    void importRefusesWhatIsNoProfile_data()
    {
        QTest::addColumn<QString>("source");
        // An absolute path is used as it stands; every other row is taken relative to the data
        // directory.
        QTest::newRow("system file") << "/etc/passwd";
        QTest::newRow("empty file") << "empty.pf";
        QTest::newRow("macro file") << "jump.mc";
        // "modules" is a folder inside the data directory.
        QTest::newRow("folder") << "modules";
        QTest::newRow("missing") << "missing.pf";
    }
    void importRefusesWhatIsNoProfile()
    {
        QFETCH(QString, source);
        const QString path = source.startsWith('/') ? source : m_data.filePath(source);
        // The temporary QFile is closed at the end of this statement, leaving a zero-length file.
        QFile(m_data.filePath("empty.pf")).open(QIODevice::WriteOnly);
        QFile macro(m_data.filePath("jump.mc"));
        QVERIFY(macro.open(QIODevice::WriteOnly));
        // A well-formed macro file, which still does not load as a profile.
        macro.write("[config]\nindex=0\ntotal=1\nrepeat=1\n[macro]\n0=\"1,A\"\n");
        macro.close();
        const QByteArray before = read("modules/setting/p6.bin");
        const OspractlRun failed = run({"profile", "import", "5", path});
        QCOMPARE(failed.status, 1);
        QVERIFY2(failed.err.contains("profile 5 unchanged"), qPrintable(failed.err));
        QCOMPARE(read("modules/setting/p6.bin"), before);
    }

    // An emptied factory profile is refused by a reset, which says why and changes nothing.
    void resetRefusesAnEmptiedFactoryProfile()
    {
        QCOMPARE(run({"profile", "list"}).status, 0);
        const QByteArray factory = read("modules/setting/pD.bin");
        // Truncates the factory profile to zero bytes.
        QFile(m_data.filePath("modules/setting/pD.bin")).open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Writes the factory bytes back when the scope ends, even if a check returns early, so
        // later resets still find a factory profile.
        const auto restore = qScopeGuard([&] {
            QFile file(m_data.filePath("modules/setting/pD.bin"));
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(factory);
        });
        const QByteArray before = read("modules/setting/p3.bin");
        const OspractlRun r = run({"profile", "reset", "2"});
        QCOMPARE(r.status, 1);
        // The message has to end standard error and carry the profile number, the path of pD.bin
        // and the first check that failed.
        QVERIFY2(r.err.endsWith("ospractl: profile 2 not reset; it is unchanged: " + m_data.filePath("modules/setting/pD.bin")
                                + " holds no profile: mouse/dpiValueArray is missing or not 8 number(s) from 0 to 65535\n"),
                 qPrintable(r.err));
        // Profile 2 lives in p3.bin.
        QCOMPARE(read("modules/setting/p3.bin"), before);
    }

    void macrosKeepTheUsersList()
    {
        QCOMPARE(run({"macro", "create", "Fire"}).status, 0);
        QCOMPARE(run({"macro", "create", "Jump"}).status, 0);
        QCOMPARE(run({"macro", "rename", "Fire", "Burst"}).status, 0);
        QCOMPARE(run({"macro", "list"}).out, QStringLiteral("Burst\nJump\n"));
        // A new macro shows only its repeat count.
        QCOMPARE(run({"macro", "show", "Burst"}).out, QStringLiteral("repeat 1\n"));
        QCOMPARE(run({"macro", "export", "Jump", m_data.filePath("jump.mc")}).status, 0);
        QCOMPARE(run({"set", "mouseKeyMatrix/3", "4", "0", "3", "0"}).status, 0);
        QCOMPARE(run({"set", "mouseMacroKey/3", "Jump"}).status, 0);
        QCOMPARE(run({"macro", "delete", "Jump"}).status, 0);
        // Deleting the macro bound to key 3 rewrites that key's matrix entry; the test expects the
        // value given here.
        QCOMPARE(run({"get", "mouseKeyMatrix/3"}).out, QStringLiteral("0, 0, 244, 0\n"));
        QCOMPARE(run({"macro", "import", "Hop", m_data.filePath("jump.mc")}).status, 0);
        QCOMPARE(run({"macro", "list"}).out, QStringLiteral("Burst\nHop\n"));
        QVERIFY(!QFile::exists(m_data.filePath("modules/macro/Jump.bin")));
    }

    void tablesAreShown()
    {
        const OspractlRun guns = run({"gun", "list"});
        QCOMPARE(guns.status, 0);
        // Each gun is one line of the form "index: name, key".
        QCOMPARE(guns.out.count('\n'), 6);
        QVERIFY(guns.out.startsWith("0: M416, L-Click"));
        QCOMPARE(run({"gun", "show", "5"}).out.section('\n', 0, 0), QStringLiteral("name Thomson"));
        // Each line of a language section is an id, a tab, then the text.
        QCOMPARE(run({"lang", "gunControl"}).out.section('\n', 0, 0), QStringLiteral("0\tGun editor"));
        // The Chinese text must be read as UTF-8 to match.
        QVERIFY(run({"lang", "profile", "ChineseSimplified"}).out.contains(QString::fromUtf8("新建")));
    }
};

QTEST_GUILESS_MAIN(StoreCommandsTest)
#include "tst_storecommands.moc"
