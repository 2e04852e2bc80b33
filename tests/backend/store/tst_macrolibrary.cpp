// SPDX-License-Identifier: GPL-3.0-or-later
#include "../../storage/craftedfiles.h"
#include "macrolibrary.h"
#include "namelists.h"
#include "safename.h"
#include "settingsstore.h"
#include "storefixture.h"

#include <QSettings>
#include <QTest>

// Drives MacroLibrary against a StoreFixture folder and checks three things: the files it leaves
// under modules/macro, the bindings it rewrites in a SettingsStore, and the name lists kept by
// NameLists.
class MacroLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    // A freshly created macro has config/total 0 and did -1, and it loads as just "1".
    // loadMacroIni returns the events followed by the repeat count as the last element.
    void neverSavedMacroLoadsAsRepeatOne()
    {
        StoreFixture fx;
        MacroLibrary macros(fx.root());
        QVERIFY(macros.createMacroIni("Macro_0", 0));
        QCOMPARE(macros.loadMacroIni("Macro_0"), QStringList{"1"});
        const QSettings file(fx.path("modules/macro/Macro_0.bin"), QSettings::IniFormat);
        QCOMPARE(file.value("config/did").toInt(), -1);
        QCOMPARE(file.value("config/total").toInt(), 0);
    }

    // A later save must replace the events, not merge them.
    void saveReplacesTheEventList()
    {
        StoreFixture fx;
        MacroLibrary macros(fx.root());
        QVERIFY(macros.createMacroIni("m", 0));
        QVERIFY(macros.saveMacroIni("m", {"1,A", "0,50", "2,A", "1,B"}, 1));
        // The second save holds two events with repeat 3, and afterwards the [macro] group holds
        // exactly two keys, so none of the first save's four events linger past the new total.
        QVERIFY(macros.saveMacroIni("m", {"1,A", "2,A"}, 3));
        QCOMPARE(macros.loadMacroIni("m"), (QStringList{"1,A", "2,A", "3"}));
        QSettings file(fx.path("modules/macro/m.bin"), QSettings::IniFormat);
        file.beginGroup("macro");
        QCOMPARE(file.childKeys().size(), 2);
    }

    // Saving, loading and deleting a name that was never created all fail, and the save creates no
    // file.
    void missingMacroIsNeitherSavedNorLoaded()
    {
        StoreFixture fx;
        MacroLibrary macros(fx.root());
        expectDebug("^no macro 'ghost' to save$");
        expectDebug("^no macro 'ghost' to delete$");
        QVERIFY(!macros.saveMacroIni("ghost", {"1,A"}, 1));
        QVERIFY(!QFile::exists(fx.path("modules/macro/ghost.bin")));
        QVERIFY(macros.loadMacroIni("ghost").isEmpty());
        QVERIFY(!macros.deleteMacroIni("ghost"));
    }

    void deleteRemovesTheFile()
    {
        StoreFixture fx;
        MacroLibrary macros(fx.root());
        QVERIFY(macros.createMacroIni("m", 0));
        QVERIFY(macros.deleteMacroIni("m"));
        QVERIFY(!QFile::exists(fx.path("modules/macro/m.bin")));
        QVERIFY(macros.loadMacroIni("m").isEmpty());
    }

    // Profiles 0 to 9 each bind slot 2 to "old" and slot 3 to "other". After the rename, only
    // profiles 0 to 5 have slot 2 rewritten to "new"; profiles 6 to 9 keep "old", and slot 3,
    // which names another macro, is left untouched.
    void renameRewritesBindingsOfTheFirstSixProfiles()
    {
        StoreFixture fx;
        SettingsStore store(fx.root());
        for (int p = 0; p < 10; ++p) {
            QVERIFY(store.editProfile(p, [](QSettings &s) {
                s.setValue("mouseMacroKey/2", "old");
                s.setValue("mouseMacroKey/3", "other");
            }));
        }
        // The store is handed to the library so that renameMacro can reach the profiles' bindings.
        MacroLibrary macros(fx.root(), &store);
        QVERIFY(macros.createMacroIni("old", 0));
        QVERIFY(macros.renameMacro("old", "new"));
        QVERIFY(macros.exists("new"));
        QVERIFY(!QFile::exists(fx.path("modules/macro/old.bin")));
        for (int p = 0; p < 10; ++p) {
            QCOMPARE(store.profile(p)->value("mouseMacroKey/2").toString(), p < 6 ? QString("new") : QString("old"));
            QCOMPARE(store.profile(p)->value("mouseMacroKey/3").toString(), QStringLiteral("other"));
        }
    }

    // Three reasons renameMacro refuses: the new name is already a macro, the old one does not
    // exist, or the new name leaves the folder.
    void refusedRenameChangesNothing_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::newRow("new name taken") << "old" << "taken";
        QTest::newRow("old missing") << "ghost" << "fresh";
        QTest::newRow("new name leaves the folder") << "old" << "../old";
    }
    // Whatever the reason, profile 0 still binds oldName, the folder still holds exactly "old" and
    // "taken", and "taken" keeps its event.
    void refusedRenameChangesNothing()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        StoreFixture fx;
        SettingsStore store(fx.root());
        QVERIFY(store.editProfile(0, [&](QSettings &s) { s.setValue("mouseMacroKey/1", oldName); }));
        MacroLibrary macros(fx.root(), &store);
        QVERIFY(macros.createMacroIni("old", 0));
        QVERIFY(macros.createMacroIni("taken", 0));
        QVERIFY(macros.saveMacroIni("taken", {"1,T"}, 1));
        // Renaming onto an existing file fails at the rename itself with "File exists", and the
        // old file is kept. The other rows fail earlier with a "cannot rename macro" line.
        if (newName == QLatin1String("taken")) {
            expectDebug("^cannot rename over .* File exists - the old file is kept$");
            expectDebug("^macro 'old' not renamed: cannot rename over ");
        } else {
            expectDebug("^cannot rename macro '" + QRegularExpression::escape(oldName) + "' to ");
        }
        // "../old" is also rejected by the name check, which logs its own line.
        if (newName.startsWith(QLatin1Char('.')))
            expectDebug("^macro name '../old' refused: the name starts with a dot$");
        QVERIFY(!macros.renameMacro(oldName, newName));
        QCOMPARE(store.profile(0)->value("mouseMacroKey/1").toString(), oldName);
        QCOMPARE(macros.fileNames(), (QStringList{"old", "taken"}));
        // "taken" still loads "1,T" with repeat 1, so the refused rename did not write over it.
        QCOMPARE(macros.loadMacroIni("taken"), (QStringList{"1,T", "1"}));
        // Shows that "../old" was not resolved to a file one level up, in modules.
        QVERIFY(!QFile::exists(fx.path("modules/old.bin")));
    }

    // The rows that SafeName::isValid accepts are up to 64 characters and may hold spaces,
    // non-ASCII text and an inner dot. It refuses 65 characters, an empty name, a leading dot,
    // names made only of spaces and dots, slashes, backslashes, NUL, newline and 0x7f.
    void namesThatAreNotPlainAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Macro_1" << true;
        QTest::newRow("spaces and unicode") << QString::fromUtf8("宏 一") << true;
        QTest::newRow("64 characters") << QString(64, 'x') << true;
        QTest::newRow("65 characters") << QString(65, 'x') << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("three dots") << "..." << false;
        QTest::newRow("hidden") << ".hidden" << false;
        QTest::newRow("space") << " " << false;
        QTest::newRow("dots and spaces") << " . ." << false;
        QTest::newRow("inner dot") << "a.b" << true;
        QTest::newRow("parent path") << "../x" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("nul") << QString("a") + QChar(0) + "b" << false;
        QTest::newRow("newline") << "a\nb" << false;
        QTest::newRow("delete") << QString("a") + QChar(0x7f) << false;
    }
    // Create, delete and import must each agree with isValid. A valid name is created, deleted and
    // then imported, which ends with one file in modules/macro; a refused name leaves none.
    void namesThatAreNotPlainAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(SafeName::isValid(name), valid);
        if (!valid) {
            // Create, delete and import each refuse the name; delete also finds no such macro.
            expectDebug("^macro name '.*' refused: ", 3);
            expectDebug("^no macro '.*' to delete$");
        }
        StoreFixture fx;
        MacroLibrary macros(fx.root());
        fx.write("in.mc", "[config]\ntotal=0\nrepeat=1\n");
        QCOMPARE(macros.createMacroIni(name, 0), valid);
        QCOMPARE(macros.deleteMacroIni(name), valid);
        QCOMPARE(macros.importMacro(name, fx.path("in.mc")), valid);
        QCOMPARE(QDir(fx.path("modules/macro")).entryList(QDir::Files).size(), valid ? 1 : 0);
        // Nothing may land directly in modules, and the root keeps only the in.mc source written
        // above.
        QCOMPARE(QDir(fx.path("modules")).entryList(QDir::Files).size(), 0);
        QCOMPARE(QDir(fx.root()).entryList(QDir::Files).size(), 1);
    }

    // An import adds a new macro but never replaces one. Importing under "mine" fails with "File
    // exists" and leaves mine.bin byte for byte. A source that cannot be opened fails as well and
    // creates no macro.
    void importNeverOverwritesAMacro()
    {
        StoreFixture fx;
        fx.write("in.mc", "[config]\ntotal=1\nrepeat=2\n[macro]\n0=\"1,Z\"\n");
        MacroLibrary macros(fx.root());
        QVERIFY(macros.importMacro("imported", fx.path("in.mc")));
        QCOMPARE(macros.loadMacroIni("imported"), (QStringList{"1,Z", "2"}));
        QVERIFY(macros.createMacroIni("mine", 0));
        const QByteArray mine = fx.read("modules/macro/mine.bin");
        expectDebug("^cannot rename over .* File exists - the old file is kept$");
        expectDebug("^not imported as macro 'mine': cannot rename over ");
        QVERIFY(!macros.importMacro("mine", fx.path("in.mc")));
        QCOMPARE(fx.read("modules/macro/mine.bin"), mine);
        expectDebug("^not read: cannot open .*missing.mc: No such file or directory$");
        expectDebug("^not imported: cannot open .*missing.mc");
        QVERIFY(!macros.importMacro("none", fx.path("missing.mc")));
        QVERIFY(!macros.exists("none"));
    }

    // Each row's expected load result doubles as the verdict: a non-empty list means the import
    // succeeds and loads as that list, and an empty list means the file is refused as not a macro.
    void importTakesOnlyMacroFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("loaded");
        QTest::newRow("exported macro") << QByteArray("[config]\nindex=0\ntotal=2\nrepeat=4\ndid=-1\n[macro]\n0=\"1,A\"\n1=\"2,A\"\n")
                                        << QStringList{"1,A", "2,A", "4"};
        QTest::newRow("empty macro") << QByteArray("[config]\ntotal=0\nrepeat=1\n") << QStringList{"1"};
        QTest::newRow("text") << QByteArray("just some words\n") << QStringList{};
        QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QStringList{};
        QTest::newRow("profile") << QByteArray("[mouse]\ndpiCount=4\n") << QStringList{};
        QTest::newRow("total not a number") << QByteArray("[config]\ntotal=many\n") << QStringList{};
        QTest::newRow("negative total") << QByteArray("[config]\ntotal=-1\n") << QStringList{};
        // The total announces two events, but only event 0 is present.
        QTest::newRow("event missing") << QByteArray("[config]\ntotal=2\n[macro]\n0=\"1,A\"\n") << QStringList{};
        QTest::newRow("unknown event type") << QByteArray("[config]\ntotal=1\n[macro]\n0=\"7,A\"\n") << QStringList{};
        // Announces 2147483647 events with none present, which is more than a macro may hold.
        QTest::newRow("more events than a macro holds") << QByteArray("[config]\ntotal=2147483647\n") << QStringList{};
        QTest::newRow("largest repeat count") << QByteArray("[config]\ntotal=0\nrepeat=65535\n") << QStringList{"65535"};
        // A missing repeat key reads as a count of 0 rather than refusing the file.
        QTest::newRow("no repeat count") << QByteArray("[config]\ntotal=0\n") << QStringList{"0"};
        // 65536 is one past two bytes, and 4294967297 is 2^32 + 1, which would read as 1 if cut to
        // 32 bits. Each of these, like -1 and a word, must be refused.
        for (const char *repeat : {"65536", "-1", "4294967297", "often"}) {
            QTest::addRow("repeat count %s", repeat)
                << QByteArray("[config]\ntotal=0\nrepeat=") + repeat + "\n" << QStringList{};
        }
        // A repeat count written in QSettings' @Variant form, rather than as plain text, is
        // refused.
        QTest::newRow("tagged value") << QByteArray("[config]\ntotal=0\nrepeat=@Variant(\\0\\0\\0\\x7f\\xff)\n") << QStringList{};
        // Each CraftedFiles shape hides a tagged value inside an otherwise valid macro, and every
        // shape must be refused.
        for (const CraftedFiles::Shape shape : CraftedFiles::shapes()) {
            QTest::addRow("tagged value %s", CraftedFiles::nameOf(shape))
                << CraftedFiles::hide("[config]\ntotal=1\nrepeat=1\n[macro]\n0=\"1,A\"\n", shape, CraftedFiles::number42())
                << QStringList{};
        }
    }
    void importTakesOnlyMacroFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, loaded);
        StoreFixture fx;
        fx.write("in.mc", content);
        MacroLibrary macros(fx.root());
        // An existing macro is saved first so that a refused import can be shown to neither create
        // "imported" nor disturb "mine".
        QVERIFY(macros.createMacroIni("mine", 0));
        QVERIFY(macros.saveMacroIni("mine", {"1,B", "2,B"}, 2));
        if (loaded.isEmpty())
            expectDebug("^not imported, no macro in ");
        // Tagged values also draw a warning that their line is read as empty.
        if (content.contains("@Variant"))
            expectWarning("refused: line \\d holds a value that is not plain text or a number - read as empty$");
        QCOMPARE(macros.importMacro("imported", fx.path("in.mc")), !loaded.isEmpty());
        QCOMPARE(macros.loadMacroIni("imported"), loaded);
        QCOMPARE(macros.fileNames(), loaded.isEmpty() ? QStringList{"mine"} : (QStringList{"imported", "mine"}));
        QCOMPARE(macros.loadMacroIni("mine"), (QStringList{"1,B", "2,B", "2"}));
    }

    // A stored macro announcing 2147483647 events, with only keys 0 and 1 present, loads those two
    // plus its repeat count and warns, rather than walking two billion keys.
    void storedCountsAreBoundedByTheFile()
    {
        StoreFixture fx;
        fx.write("modules/macro/big.bin", "[config]\ntotal=2147483647\nrepeat=3\n[macro]\n0=\"1,A\"\n1=\"2,A\"\n");
        expectWarning("big.bin\" announces 2147483647 events; at most 2 are there to read$");
        QCOMPARE(MacroLibrary(fx.root()).loadMacroIni("big"), (QStringList{"1,A", "2,A", "3"}));
    }

    // The repeat count goes to the mouse as two bytes: a stored macro with another one is named as
    // damaged, not sent with its count cut.
    void storedRepeatCountOutsideTwoBytesIsDamage()
    {
        // After a damaged macro is loaded, error() names the file and the bad count. A later
        // successful load clears error() again.
        StoreFixture fx;
        fx.write("modules/macro/often.bin", "[config]\ntotal=1\nrepeat=65536\n[macro]\n0=\"1,A\"\n");
        MacroLibrary macros(fx.root());
        QCOMPARE(macros.loadMacroIni("often"), QStringList());
        QCOMPARE(macros.error(), "macro 'often' is damaged: " + fx.path("modules/macro/often.bin")
                                     + ": its repeat count '65536' is not 0 to 65535");
        QVERIFY(macros.createMacroIni("fine", 0));
        QCOMPARE(macros.loadMacroIni("fine"), QStringList{"1"});
        QVERIFY(macros.error().isEmpty());
    }

    // What a crash part way through a change leaves, and what a start makes of it.
    void startSettlesAnUnfinishedChange_data()
    {
        // "listed" is the type-0 name list before the start and "files" are the macro files
        // created. "secondNames" are extra names linked to the first file, "binding" is profile
        // 0's slot 1, and "settled" is the list after reconcile.
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("secondNames");
        QTest::addColumn<QString>("binding");
        QTest::addColumn<QStringList>("settled");
        QTest::addColumn<QString>("warning");
        // When the list and the files agree, the list keeps its own order, b before a.
        QTest::newRow("agreeing") << QStringList{"b", "a"} << QStringList{"a", "b"} << QStringList{} << "a"
                                  << QStringList{"b", "a"} << "";
        // A listed name with no file behind it is dropped from the list.
        QTest::newRow("entry without a file") << QStringList{"a", "gone"} << QStringList{"a"} << QStringList{} << "a"
                                              << QStringList{"a"} << "macro list entry without a file dropped: \"gone\"";
        // A file that is not listed is appended at the end of the list.
        QTest::newRow("file without an entry") << QStringList{"a"} << QStringList{"a", "new"} << QStringList{} << "a"
                                               << QStringList{"a", "new"}
                                               << "macro file missing from the list added to it: \"new\"";
        // "b" is a link beside "a", and no binding names "b" yet, so reconcile removes "b" and
        // keeps the list as "a".
        QTest::newRow("rename cut before the bindings") << QStringList{"a"} << QStringList{"a"} << QStringList{"b"}
                                                        << "a" << QStringList{"a"}
                                                        << "unfinished rename undone: removed \"b\" beside \"a\"";
        // Once profile 0 already binds "b", reconcile keeps "b" and adds it to the list instead of
        // undoing it.
        QTest::newRow("rename cut after a binding") << QStringList{"a"} << QStringList{"a"} << QStringList{"b"} << "b"
                                                    << QStringList{"a", "b"}
                                                    << "macro file missing from the list added to it: \"b\"";
    }
    void startSettlesAnUnfinishedChange()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, files);
        QFETCH(QStringList, secondNames);
        QFETCH(QString, binding);
        QFETCH(QStringList, settled);
        QFETCH(QString, warning);
        StoreFixture fx;
        SettingsStore store(fx.root());
        QVERIFY(store.editProfile(0, [&](QSettings &s) { s.setValue("mouseMacroKey/1", binding); }));
        MacroLibrary macros(fx.root(), &store);
        for (const QString &name : files)
            QVERIFY(macros.createMacroIni(name, 0));
        for (const QString &name : secondNames)
            QVERIFY(QFile::link(fx.path("modules/macro/" + files.first() + ".bin"), fx.path("modules/macro/" + name + ".bin")));
        QVERIFY(NameLists(fx.root()).updataNameList(0, listed));
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        // reconcile succeeds in every row. Afterwards the name list equals "settled", and the
        // folder's file names are the same names in sorted order.
        QVERIFY(macros.reconcile());
        QCOMPARE(NameLists(fx.root()).names(0), settled);
        QStringList sorted = settled;
        sorted.sort();
        QCOMPARE(macros.fileNames(), sorted);
    }

    void exportCopiesTheMacroFile()
    {
        StoreFixture fx;
        // The target starts out longer than any macro file, so a write that left its old tail
        // behind would differ from m.bin.
        fx.write("out.mc", "an older, longer export that must not leave anything behind");
        MacroLibrary macros(fx.root());
        QVERIFY(macros.createMacroIni("m", 0));
        QVERIFY(macros.exportMacro("m", fx.path("out.mc")));
        QCOMPARE(fx.read("out.mc"), fx.read("modules/macro/m.bin"));
        expectDebug("^no macro 'ghost' to export$");
        // Exporting a macro that does not exist fails and creates no target file.
        QVERIFY(!macros.exportMacro("ghost", fx.path("ghost.mc")));
        QVERIFY(!QFile::exists(fx.path("ghost.mc")));
    }

    // In these rows, a single-name list of type 0 or type 2 is stored with the marker name
    // appended, while names() returns only the real names. The multi-name lists of types 1 and 3
    // are stored exactly as given.
    void nameListsKeepOneNameWithTheMarker_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("one macro") << 0 << QStringList{"Macro_0"} << QStringList{"Macro_0", "loaderfenwyk"};
        QTest::newRow("two guns") << 1 << QStringList{"AKM", "M416"} << QStringList{"AKM", "M416"};
        QTest::newRow("one profile") << 2 << QStringList{"Standard0"} << QStringList{"Standard0", "loaderfenwyk"};
        QTest::newRow("three selections") << 3 << QStringList{"0", "1", "2"} << QStringList{"0", "1", "2"};
    }
    void nameListsKeepOneNameWithTheMarker()
    {
        QFETCH(int, type);
        QFETCH(QStringList, names);
        QFETCH(QStringList, stored);
        StoreFixture fx;
        NameLists lists(fx.root());
        QVERIFY(lists.updataNameList(type, names));
        QStringList got;
        for (const QVariant &v : lists.getNameList(type))
            got.append(v.toString());
        QCOMPARE(got, stored);
        QCOMPARE(lists.names(type), names);
        // Writing one type leaves every other type empty, so the types do not share stored
        // entries.
        for (int other = 0; other < NameLists::kTypes; ++other)
            QCOMPARE(lists.getNameList(other).isEmpty(), other != type);
    }

    // Saving an empty profile list removes the profileName key from name.bin rather than storing
    // an empty value.
    void emptyNameListRemovesTheKey()
    {
        StoreFixture fx;
        NameLists lists(fx.root());
        QVERIFY(lists.updataNameList(2, {"Standard0", "profile_01"}));
        QVERIFY(lists.updataNameList(2, {}));
        QVERIFY(lists.getNameList(2).isEmpty());
        QVERIFY(!fx.read("modules/setting/name.bin").contains("profileName"));
    }

    // For types -1, 4 and 7, updataNameList refuses with a warning, getNameList returns empty, and
    // name.bin is never created.
    void unknownNameListTypesAreEmpty_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("negative") << -1;
        QTest::newRow("four") << 4;
        QTest::newRow("seven") << 7;
    }
    void unknownNameListTypesAreEmpty()
    {
        QFETCH(int, type);
        StoreFixture fx;
        NameLists lists(fx.root());
        expectWarning(QStringLiteral("^no name list of type %1$").arg(type));
        QVERIFY(!lists.updataNameList(type, {"a", "b"}));
        QVERIFY(lists.getNameList(type).isEmpty());
        QVERIFY(!QFile::exists(fx.path("modules/setting/name.bin")));
    }
};

QTEST_GUILESS_MAIN(MacroLibraryTest)
#include "tst_macrolibrary.moc"
