// SPDX-License-Identifier: GPL-3.0-or-later
#include "../../storage/craftedfiles.h"
#include "profilefiles.h"
#include "settingsstore.h"
#include "storefixture.h"

#include <QRegularExpression>
#include <QTest>

// Each slot builds a fresh StoreFixture and SettingsStore, runs one export, import, reset or copy
// through ProfileFiles, then checks both the files under modules/setting and what the store reads
// back. Profile indexes count from zero while the files count from one, so index 0 is p1.bin and
// index 2 is p3.bin.
class ProfileFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void exportCopiesTheProfileFile_data()
    {
        // The row with an existing target first writes a text longer than the profile, so an
        // export that overwrote only the start of the file would leave a tail and fail the byte
        // comparison.
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("new file") << false;
        QTest::newRow("over an existing file") << true;
    }
    void exportCopiesTheProfileFile()
    {
        QFETCH(bool, targetExists);
        StoreFixture fx;
        if (targetExists)
            fx.write("out.pf", "old export that is longer than the profile file itself, to catch leftovers");
        SettingsStore store(fx.root());
        // The edit comes before the export, so the two checks below show that the export carries
        // it and that p1.bin already holds it by then.
        store.setData("mouse/reportRate", 1);
        ProfileFiles profiles(store);
        QVERIFY(profiles.exportProfile(0, fx.path("out.pf")));
        QCOMPARE(fx.read("out.pf"), fx.read("modules/setting/p1.bin"));
        QVERIFY(fx.read("out.pf").contains("reportRate=1"));
    }

    void importOverTheCurrentProfileTakesEffectAtOnce()
    {
        StoreFixture fx;
        fx.write("in.pf", StoreFixture::validProfile("imported"));
        SettingsStore store(fx.root());
        // Profile 2 is made current so the import replaces the profile the store is reading; the
        // next line confirms it reads as p3 before the import.
        store.setCurrentProfile(2);
        QCOMPARE(store.getData("mouse/name", false).toString(), QStringLiteral("p3"));
        ProfileFiles profiles(store);
        QVERIFY(profiles.importProfile(2, fx.path("in.pf")));
        QCOMPARE(store.getData("mouse/name", false).toString(), QStringLiteral("imported"));
        // The imported file has no dpiCount, so this key reading as unset shows the store's view
        // was replaced by the file rather than merged with the old profile.
        QVERIFY(!store.getData("mouse/dpiCount", false).isValid());
        QCOMPARE(fx.read("modules/setting/p3.bin"), fx.read("in.pf"));
    }

    void unreadableImportLeavesTheProfileIntact_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("content");  // written to source first, unless empty
        QTest::addColumn<QString>("why");         // the end of the warning that names the refusal
        const QByteArray valid = StoreFixture::validProfile("x");
        // These reasons are spliced into regular expressions below, so the parentheses are
        // escaped.
        const QString noDpi = QStringLiteral("mouse/dpiValueArray is missing or not 8 number\\(s\\) from 0 to 65535");
        QTest::newRow("missing file") << "nothing.pf" << QByteArray() << "No such file or directory";
        QTest::newRow("folder") << "modules" << QByteArray() << "is not a regular file";
        QTest::newRow("empty path") << "" << QByteArray() << "No such file or directory";
        // A lone newline is used because empty content would skip the write and repeat the
        // missing-file row.
        QTest::newRow("empty file") << "empty.pf" << QByteArray("\n") << noDpi;
        QTest::newRow("system file") << "passwd" << QByteArray("root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/usr/sbin/nologin\n")
                                     << "line 1 is no key, section or comment";
        QTest::newRow("macro file") << "m.mc" << QByteArray("[config]\nindex=0\ntotal=1\nrepeat=1\n[macro]\n0=\"1,A\"\n")
                                    << noDpi;
        // Dropping one value from the valid list leaves seven, one short of the eight that the
        // message requires.
        QTest::newRow("seven DPI values") << "dpi.pf" << QByteArray(valid).replace(", 3200", "") << noDpi;
        QTest::newRow("colour out of range") << "colour.pf" << QByteArray(valid).replace("colorValue=1,", "colorValue=256,")
                                             << "mouse/colorValue is missing or not 24 number\\(s\\) from 0 to 255";
        const QString noStages = QStringLiteral("mouse/currentDpiCount is missing or not 1 number\\(s\\) from 1 to 8");
        // 0 and 9 sit just outside 1 to 8, 99999999999 is past the range of int, and -1 is
        // negative; every one must give the same reason.
        for (const char *count : {"0", "9", "99999999999", "-1"}) {
            QTest::addRow("%s DPI stages in use", count)
                << "stages.pf" << QByteArray(valid).replace("currentDpiCount=4", "currentDpiCount=" + QByteArray(count))
                << noStages;
        }
        // Removing one value leaves three numbers where the button entry needs four.
        QTest::newRow("button of three") << "button.pf" << QByteArray(valid).replace("0=0, 0, 240, 0", "0=0, 240, 0")
                                         << "mouseKeyMatrix/0 is not four bytes";
        QTest::newRow("line without a key") << "junk.pf" << valid + "junk\n" << "line 10 is no key, section or comment";
        // Each shape from CraftedFiles hides a value in the valid profile in its own way, so the
        // line number is matched with \d rather than fixed.
        for (const CraftedFiles::Shape shape : CraftedFiles::shapes()) {
            QTest::addRow("tagged value %s", CraftedFiles::nameOf(shape))
                << "tagged.pf" << CraftedFiles::hide(valid, shape, CraftedFiles::number42())
                << "line \\d holds a value that is not plain text or a number";
        }
    }
    void unreadableImportLeavesTheProfileIntact()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        StoreFixture fx;
        // Rows with empty content rely on the path being absent, a folder, or empty, so nothing is
        // written for them.
        if (!content.isEmpty())
            fx.write(source.toUtf8(), content);
        SettingsStore store(fx.root());
        store.setCurrentProfile(1);
        store.setData("mouse/reportRate", 2);
        // allWritten confirms the edit reached p2.bin, so the snapshot below already holds it and
        // a refused import must keep it.
        QVERIFY(store.allWritten());
        const QByteArray before = fx.read("modules/setting/p2.bin");
        ProfileFiles profiles(store);
        // What cannot be read is refused twice: by the reading and by the import.
        if (content.isEmpty())
            expectDebug("^not read: .*" + why + "$");
        // The warning is expected in every row; it is anchored at both ends and must finish with
        // that row's reason.
        expectWarning("^not imported: .*" + why + "$");
        // An empty source passes a null QString instead of a path built on the fixture root.
        QVERIFY(!profiles.importProfile(1, source.isEmpty() ? QString() : fx.path(source)));
        QCOMPARE(fx.read("modules/setting/p2.bin"), before);
        QCOMPARE(store.getData("mouse/reportRate", false).toInt(), 2);
        // A later edit must still reach the file, showing that the refused import left the store
        // able to write.
        store.setData("mouse/scrollRate", 3);
        QVERIFY(store.allWritten());
        QVERIFY(fx.read("modules/setting/p2.bin").contains("scrollRate=3"));
    }

    void resetGivesTheFactoryProfile()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
        store.setCurrentProfile(2);
        // An edit still held in memory must not reach the reset file.
        store.setData("mouse/doubleRate", 99);
        ProfileFiles profiles(store);
        // Index 2 is p3.bin, which the reset must replace with the factory profile pD.bin.
        QVERIFY(profiles.resetProfile(2));
        // 8 is the factory profile's stage count, the same value the factory read gives in the
        // settings store tests.
        QCOMPARE(store.getData("mouse/dpiCount", false).toInt(), 8);
        QVERIFY(!store.getData("mouse/doubleRate", false).isValid());
        QVERIFY(store.allWritten());
        // After allWritten nothing is pending, so the profile file must equal the factory file
        // byte for byte.
        QCOMPARE(fx.read("modules/setting/p3.bin"), fx.read("modules/setting/pD.bin"));
    }

    void resetWithoutFactoryProfileKeepsTheFile()
    {
        StoreFixture fx;
        const QByteArray before = fx.read("modules/setting/p1.bin");
        QVERIFY(QFile::remove(fx.path("modules/setting/pD.bin")));
        // The warning comes from building the store, so it is expected before the constructor
        // runs.
        expectWarning("^missing settings file \".*pD.bin\" - its keys read as unset until written$");
        SettingsStore store(fx.root());
        // The factory profile is refused twice: once on reading and once by the reset, each logged
        // as its own debug line.
        expectDebug("^not read: cannot open .*pD.bin: No such file or directory$");
        expectDebug("^not reset: cannot open .*pD.bin: No such file or directory$");
        QVERIFY(!ProfileFiles(store).resetProfile(0));
        // The failed reset leaves p1.bin byte for byte as it was, and the store still reads its
        // name.
        QCOMPARE(fx.read("modules/setting/p1.bin"), before);
        QCOMPARE(store.getData("mouse/name", false).toString(), QStringLiteral("p1"));
    }

    // The factory profile passes the import's check before it replaces a profile: an emptied or
    // damaged one leaves the profile as it was and names the file and the reason.
    void resetRefusesADamagedFactoryProfile_data()
    {
        QTest::addColumn<QByteArray>("factory");
        QTest::addColumn<QString>("why");
        const QByteArray valid = StoreFixture::validProfile("factory");
        const QString noDpi = QStringLiteral("holds no profile: mouse/dpiValueArray is missing or not 8 number\\(s\\) from 0 to 65535");
        QTest::newRow("empty") << QByteArray() << noDpi;
        // A file holding only a newline must be refused exactly like an empty one.
        QTest::newRow("a line of nothing") << QByteArray("\n") << noDpi;
        QTest::newRow("no DPI stage in use") << QByteArray(valid).replace("currentDpiCount=4", "currentDpiCount=0")
                                             << "holds no profile: mouse/currentDpiCount is missing or not 1 number\\(s\\) from 1 to 8";
    }
    void resetRefusesADamagedFactoryProfile()
    {
        QFETCH(QByteArray, factory);
        QFETCH(QString, why);
        StoreFixture fx;
        // The damaged factory profile is written before the store opens, so the store never sees a
        // valid one.
        fx.write("modules/setting/pD.bin", factory);
        const QByteArray before = fx.read("modules/setting/p1.bin");
        SettingsStore store(fx.root());
        // The debug line names the factory file before the reason, and the error passed to
        // resetProfile must say the same.
        expectDebug("^not reset: .*pD.bin " + why);
        QString error;
        QVERIFY(!ProfileFiles(store).resetProfile(0, &error));
        // The path is escaped because it is joined to a regular expression; QVERIFY2 prints the
        // error text when the match fails.
        QVERIFY2(QRegularExpression(QRegularExpression::escape(fx.path("modules/setting/pD.bin")) + " " + why).match(error).hasMatch(),
                 qPrintable(error));
        QCOMPARE(fx.read("modules/setting/p1.bin"), before);
        QCOMPARE(store.getData("mouse/name", false).toString(), QStringLiteral("p1"));
    }

    void copyTakesTheSourceAsNumbered_data()
    {
        QTest::addColumn<int>("dest");
        QTest::addColumn<int>("src");
        // The rows put the source below and above the destination, at the last index 9, and on the
        // destination itself.
        QTest::newRow("lower source") << 5 << 1;
        QTest::newRow("higher source") << 1 << 5;
        QTest::newRow("last source") << 3 << 9;
        QTest::newRow("onto itself") << 4 << 4;
    }
    void copyTakesTheSourceAsNumbered()
    {
        QFETCH(int, dest);
        QFETCH(int, src);
        StoreFixture fx;
        SettingsStore store(fx.root());
        // The destination is made current so the name read below comes straight from the copied
        // profile.
        store.setCurrentProfile(dest);
        QVERIFY(ProfileFiles(store).copyProfile(dest, src));
        // The source's files are numbered from one, so index src carries the name p(src + 1).
        QCOMPARE(store.getData("mouse/name", false).toString(), QStringLiteral("p%1").arg(src + 1));
        QCOMPARE(fx.read(QStringLiteral("modules/setting/p%1.bin").arg(dest + 1)),
                 fx.read(QStringLiteral("modules/setting/p%1.bin").arg(src + 1)));
    }

    void indexesOutsideTheTenChangeNothing()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
        ProfileFiles profiles(store);
        // The expectations are given in the order of the calls below: export 10, reset -1, copy
        // from 10, copy onto 10.
        expectDebug("^no profile 10 to export$");
        expectDebug("^settings not written: there is no profile -1 to replace$");
        expectWarning("^no profile 10 to copy$");
        expectDebug("^settings not written: there is no profile 10 to replace$");
        QVERIFY(!profiles.exportProfile(10, fx.path("out.pf")));
        QVERIFY(!QFile::exists(fx.path("out.pf")));
        QVERIFY(!profiles.resetProfile(-1));
        QVERIFY(!profiles.copyProfile(0, 10));
        QVERIFY(!profiles.copyProfile(10, 0));
        // Neither p11.bin nor p0.bin may appear, so neither index is moved off by one into a file
        // name.
        QVERIFY(!QFile::exists(fx.path("modules/setting/p11.bin")));
        QVERIFY(!QFile::exists(fx.path("modules/setting/p0.bin")));
        // Profile 0 keeps its name after all four refused calls.
        QCOMPARE(store.getData("mouse/name", false).toString(), QStringLiteral("p1"));
    }
};

QTEST_GUILESS_MAIN(ProfileFilesTest)
#include "tst_profilefiles.moc"
