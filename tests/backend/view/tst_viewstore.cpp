// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomicfile.h"
#include "macroarea.h"
#include "profilelistarea.h"
#include "myqquickview.h"
#include "storefixture.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The view's settings slots as the documents call them, on a fixture data root with the file
// dialogs answered by the test.
class ViewStoreTest : public QObject
{
    Q_OBJECT

private:
    // Builds one view for a test with the fixture's data root as the current directory, and
    // replaces its file dialog with a lambda that records each request as "save" or "open" plus
    // the filter in `asked` and returns `answer`. The lambda holds `this`, so a View must stay
    // where it was built.
    struct View
    {
        explicit View(const StoreFixture &fx)
        {
            // The directory is switched before the view exists, so the view is built with the
            // fixture's root as its current directory.
            QDir::setCurrent(fx.root());
            view = std::make_unique<myQQuickView>();
            view->chooseFile = [this](bool save, const QString &filter) {
                asked.append(QStringLiteral("%1 %2").arg(save ? "save" : "open", filter));
                return answer;
            };
        }
        std::unique_ptr<myQQuickView> view;
        // The path the dialog returns. It is left empty where a test never sets it, as in
        // cancelledImportChangesNothing.
        QString answer;
        // One entry per dialog shown, in order, e.g. "open Profile(*.pf)" for the window's Import.
        QStringList asked;
    };

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    // A write the disk refuses keeps the file and tells the person which step failed.
    void failedWriteShowsANotice_data()
    {
        // The step AtomicFile::failStep makes fail. Giving 0 turns the failure off again.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("failure");  // as the log names it
        QTest::newRow("first write") << 2 << "cannot write";
        QTest::newRow("rename") << 5 << "cannot rename over";
    }
    // Fails one write of profile 0's settings, then checks five things: both debug lines, a single
    // notice, an unchanged file, no value kept, and that the same write succeeds once the disk
    // takes it again.
    void failedWriteShowsANotice()
    {
        QFETCH(int, step);
        QFETCH(QString, failure);
        StoreFixture fx;
        View v(fx);
        // Profile 0 is stored in p1.bin, the file every check below reads.
        v.view->data().store.setCurrentProfile(0);
        // A snapshot, so the file can be shown byte for byte unchanged after the failed write.
        const QByteArray before = fx.read(QStringLiteral("modules/setting/p1.bin"));
        QSignalSpy notices(v.view.get(), &myQQuickView::noticeRequested);
        // The fault and both expected lines are in place before setData, because the lines are
        // printed during that call. The file layer reports the failure first and the settings
        // layer second.
        AtomicFile::failStep(step);
        expectDebug("^" + failure + " .*p1.bin: No space left on device - the old file is kept$");
        expectDebug("^settings not written: " + failure + " .*p1.bin: No space left on device$");
        v.view->setData("mouse/reportRate", 2);
        // Turned off here so the retry below reaches the disk.
        AtomicFile::failStep(0);
        // Two debug lines still give the person only one notice.
        QCOMPARE(notices.count(), 1);
        const QString notice = notices.first().first().toString();
        QVERIFY2(notice.startsWith(QLatin1String("Not saved: ")) && notice.contains("p1.bin")
                     && notice.contains("No space left on device"),
                 qPrintable(notice));
        QCOMPARE(fx.read(QStringLiteral("modules/setting/p1.bin")), before);
        // The refused value is not kept in memory either: the key reads back as invalid.
        QVERIFY(!v.view->getData("mouse/reportRate", false).isValid());
        // The same write again, now with no fault. The count stays at 1 because a successful write
        // raises no notice.
        v.view->setData("mouse/reportRate", 2);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(v.view->getData("mouse/reportRate", false).toInt(), 2);
    }

    // The notice speaks the window's language; the reason, from the system, stays as it came.
    void failureNoticeInTheStoredLanguage()
    {
        StoreFixture fx;
        // The German language file and an apConfig naming German are both needed for the notice to
        // come out in German.
        QVERIFY(QFile::copy(QStringLiteral(OSPRA_MODULES_DIR "/i18n/German.ini"), fx.path("modules/i18n/German.ini")));
        fx.write("modules/setting/apConfig.bin", "[common]\nlanguage=German\n[mouse]\nprofileNo=0\n");
        View v(fx);
        v.view->data().store.setCurrentProfile(0);
        QSignalSpy notices(v.view.get(), &myQQuickView::noticeRequested);
        AtomicFile::failStep(2);
        // Both lines of the failed write carry the system's reason, so this one pattern is
        // expected twice.
        expectDebug("No space left on device", 2);
        v.view->setData("mouse/reportRate", 2);
        AtomicFile::failStep(0);
        QCOMPARE(notices.count(), 1);
        const QString notice = notices.first().first().toString();
        // Only the prefix is translated. The system's reason stays in English.
        QVERIFY2(notice.startsWith(QLatin1String("Nicht gespeichert: ")) && notice.contains("No space left on device"),
                 qPrintable(notice));
    }

    // Exports and recoil changes the disk refuses tell the person too, naming the file and the reason.
    void failedExportOrRecoilWriteShowsANotice_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("notice");  // how it starts
        QTest::addColumn<QString>("file");    // the file it names
        // The same refusal prints one debug line for a profile export and two for the other rows,
        // so expectDebug is told how many to expect.
        QTest::addColumn<int>("lines");       // the debug lines of the failure
        QTest::newRow("profile export") << "exportProfile" << "Not exported: " << "out.pf" << 1;
        QTest::newRow("macro export") << "exportMacro" << "Not exported: " << "out.mc" << 2;
        QTest::newRow("recoil entry") << "mouseSaveGundata" << "Not saved: " << "gunData.bin" << 2;
    }
    // For each row, fails the first write step of an export or a recoil edit. Checks that one
    // notice names the file and the reason, that no export file appears, and that the recoil table
    // keeps its old entry.
    void failedExportOrRecoilWriteShowsANotice()
    {
        QFETCH(QString, action);
        QFETCH(QString, notice);
        QFETCH(QString, file);
        QFETCH(int, lines);
        StoreFixture fx;
        fx.write("modules/gun/gunData.bin", "[gunData]\n0=M416, L-Click, 10, 0, -10, 0\n");
        View v(fx);
        v.view->data().store.setCurrentProfile(0);
        // A macro "m", listed in name list 0, and a name in list 2, so both an export row and a
        // macro row exist to act on.
        QVERIFY(v.view->data().macros.createMacroIni("m", 0));
        QVERIFY(v.view->data().names.updataNameList(0, {"m"}));
        QVERIFY(v.view->data().names.updataNameList(2, {"Mine0"}));
        MacroArea macros;
        macros.setView(v.view.get());
        ProfileListArea profiles;
        profiles.setView(v.view.get());
        // The dialog answers with a file inside the fixture root. For the recoil row it is the
        // recoil table itself.
        v.answer = fx.path(file);
        QSignalSpy notices(v.view.get(), &myQQuickView::noticeRequested);
        AtomicFile::failStep(1);
        expectDebug("No space left on device", lines);
        // Picks the action from the row. Only the recoil entry goes through the view directly; the
        // exports go through their areas.
        if (action == "exportProfile")
            profiles.exportProfile(0);
        else if (action == "exportMacro")
            macros.exportMacro(0);
        else
            v.view->mouseSaveGundata("0", {"AK", "L-Click", "20", "1", "-5", "0"});
        AtomicFile::failStep(0);
        QCOMPARE(notices.count(), 1);
        const QString text = notices.first().first().toString();
        QVERIFY2(text.startsWith(notice) && text.contains(file) && text.contains("No space left on device"), qPrintable(text));
        // Both export names are checked in every row, since neither file may exist after any
        // failed write.
        QVERIFY(!QFileInfo::exists(fx.path("out.pf")) && !QFileInfo::exists(fx.path("out.mc")));
        // The failed recoil write leaves the stored entry at M416 rather than the AK that was
        // sent.
        QCOMPARE(v.view->getGunData("0").value(0).toString(), QStringLiteral("M416"));
    }

    // The window's Import refuses what does not load back as a profile, and says why.
    void importRefusesWhatIsNoProfile_data()
    {
        QTest::addColumn<QString>("source");
        // Rows with empty content use a path that already exists: a system file and a folder.
        QTest::addColumn<QByteArray>("content");  // written to source first, unless empty
        QTest::addColumn<QString>("warning");     // what the reading says, if anything
        // The folder is refused with a debug line. The system file is read and produces a warning.
        // The other two rows print nothing.
        QTest::addColumn<bool>("debugLine");      // whether it says so in a debug line, not a warning
        QTest::newRow("system file") << "/etc/passwd" << QByteArray()
                                     << "passwd is damaged: line 1 is no key, section or comment - read for what it holds$"
                                     << false;
        // The content is a single newline, so the file is written and exists but holds nothing.
        QTest::newRow("empty file") << "empty.pf" << QByteArray("\n") << "" << false;
        QTest::newRow("macro file") << "m.mc" << QByteArray("[config]\nindex=0\ntotal=1\nrepeat=1\n[macro]\n0=\"1,A\"\n") << "" << false;
        QTest::newRow("folder") << "modules" << QByteArray() << "^not read: .* is not a regular file$" << true;
    }
    // For each row, imports the source through the window. Checks for a return of -1, no new row,
    // one "Not imported: " notice, and the current profile untouched on disk and in memory.
    void importRefusesWhatIsNoProfile()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        QFETCH(bool, debugLine);
        StoreFixture fx;
        if (!content.isEmpty())
            fx.write(source.toUtf8(), content);
        View v(fx);
        v.view->data().store.setCurrentProfile(0);
        const QByteArray before = fx.read(QStringLiteral("modules/setting/p1.bin"));
        QSignalSpy notices(v.view.get(), &myQQuickView::noticeRequested);
        // An absolute source such as /etc/passwd is handed over as it is. Any other source is
        // taken relative to the fixture root.
        v.answer = source.startsWith('/') ? source : fx.path(source);
        // init fails the test on any warning, so each row declares only the message its source
        // produces.
        if (debugLine)
            expectDebug(warning);
        else if (!warning.isEmpty())
            expectWarning(warning);
        ProfileListArea profiles;
        profiles.setView(v.view.get());
        // A refused import returns -1 and adds no row to the list.
        QCOMPARE(profiles.importProfile(), -1);
        QCOMPARE(profiles.rows()->count(), 0);
        QCOMPARE(notices.count(), 1);
        QVERIFY2(notices.first().first().toString().startsWith(QLatin1String("Not imported: ")),
                 qPrintable(notices.first().first().toString()));
        QCOMPARE(fx.read(QStringLiteral("modules/setting/p1.bin")), before);
        // The current profile is still the one named p1, so nothing was loaded from the refused
        // source.
        QCOMPARE(v.view->getData("mouse/name", false).toString(), QStringLiteral("p1"));
    }

    // With `answer` left empty, the import's open dialog returns nothing. The import must then
    // touch none of the ten profile files, nor the value set just before.
    void cancelledImportChangesNothing()
    {
        StoreFixture fx;
        View v(fx);
        v.view->data().store.setCurrentProfile(0);
        // A change made before the import, so the test can show the import leaves it alone.
        v.view->setData("mouse/reportRate", 2);
        QList<QByteArray> before;
        // The ten profile files are p1.bin to p10.bin; index i is held in p(i+1).bin.
        for (int i = 0; i < 10; ++i)
            before.append(fx.read(QStringLiteral("modules/setting/p%1.bin").arg(i + 1)));
        ProfileListArea profiles;
        profiles.setView(v.view.get());
        QCOMPARE(profiles.importProfile(), -1);
        // The import asked for exactly one file, to open, with the profile filter.
        QCOMPARE(v.asked, QStringList{"open Profile(*.pf)"});
        QCOMPARE(profiles.rows()->count(), 0);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(fx.read(QStringLiteral("modules/setting/p%1.bin").arg(i + 1)), before.at(i));
        QCOMPARE(v.view->getData("mouse/reportRate", false).toInt(), 2);
    }

    // The type of a name list is given as a QVariant. "0" is taken as type 0, while "macro" is no
    // number: it reads as empty and is refused as type -1.
    void nameListTypeMustBeANumber()
    {
        StoreFixture fx;
        View v(fx);
        QVERIFY(v.view->updataNameList(0, {"Macro_0"}).toBool());
        // The string "0" reaches the same list that type 0 just updated.
        QCOMPARE(v.view->getNameList(QVariant("0")).size(), 2);
        QVERIFY(v.view->getNameList(QVariant("macro")).isEmpty());
        // The refused update warns once, and init would fail the test on it unless it is declared
        // here.
        expectWarning("^no name list of type -1$");
        QVERIFY(!v.view->updataNameList(QVariant("macro"), {"x", "y"}).toBool());
        // The refused update left list 0 as it was.
        QCOMPARE(v.view->getNameList(0).size(), 2);
    }
};

// Not GUILESS, because the view needs an application with a GUI.
QTEST_MAIN(ViewStoreTest)
#include "tst_viewstore.moc"
