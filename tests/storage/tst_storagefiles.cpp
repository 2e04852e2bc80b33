// SPDX-License-Identifier: GPL-3.0-or-later
#include "../backend/expectwarning.h"
#include "craftedfiles.h"
#include "atomicfile.h"
#include "inifile.h"
#include "initext.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <sys/stat.h>

// Files written whole whatever step fails, reads that refuse what is not a plain settings file.
class StorageFilesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Each test function, and each data row, gets its own temporary directory from init().
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        // A missing file reads as "<missing>", so it compares unequal to any expected content and
        // the comparison shows why.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // Hidden files count too, so any extra file left in the folder shows up in the listings
    // compared below.
    QStringList entries() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }

    // A key that lookups find as it is (they take "a//b" for "a/b").
    static bool isPlainKey(const QString &key)
    {
        // "a/b" is plain; "a//b" and "/a" are not, since splitting and rejoining gives "a/b" and
        // "a"; an empty key is never plain.
        return !key.isEmpty() && key.split(u'/', Qt::SkipEmptyParts).join(u'/') == key;
    }
    // Every such key with its value as a reader looks it up.
    static QVariantMap contentOf(const QSettings &settings)
    {
        QVariantMap content;
        // Keys that are not plain are left out, since looking them up would read another key.
        for (const QString &key : settings.allKeys()) {
            if (isPlainKey(key))
                content.insert(key, settings.value(key));
        }
        return content;
    }
    static QVariantMap contentOf(const QSettings::SettingsMap &values)
    {
        QVariantMap content;
        // Builds the same map from a parsed map, so the library's reading and the program's
        // compare through one filter.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (isPlainKey(it.key()))
                content.insert(it.key(), it.value());
        }
        return content;
    }
    // Types and values, so that a list and a text with the same items differ.
    static QString show(const QVariantMap &content)
    {
        QString text;
        // QDebug prints each QVariant with its type, e.g. a QString "1" and a QStringList {"1"}
        // print differently.
        QDebug(&text) << content;
        return text;
    }
    // A value the library decoded from a tagged one (its texts, lists and "@Invalid()" are not).
    static bool isDecoded(const QVariant &value)
    {
        // @Invalid() gives UnknownType, texts give QString, and lists give QStringList or
        // QVariantList, so none of these counts as decoded by itself.
        const QList<int> plain{QMetaType::UnknownType, QMetaType::QString, QMetaType::QStringList, QMetaType::QVariantList};
        const QVariantList items = value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList{};
        // A list counts when any item does, checked recursively: {"x", QVariant()} does not, a
        // QRect anywhere inside does. Other values give an empty item list, so only the type check
        // decides for them.
        return !plain.contains(value.typeId()) || std::any_of(items.cbegin(), items.cend(), isDecoded);
    }
    static bool plainKeys(const QSettings::SettingsMap &values)
    {
        const QStringList keys = values.keys();
        // An empty map counts as having plain keys.
        return std::all_of(keys.cbegin(), keys.cend(), isPlainKey);
    }

private slots:
    // Replacing the pointer destroys the previous directory, which removes its files.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    // Clears any injected failure, so a test that stopped early does not fail the writes of the
    // next one; step 0 lets every step succeed.
    void cleanup() { AtomicFile::failStep(0); }

    // Steps of one write: create, write, sync, close, rename, folder sync.
    void failedStepKeepsTheOldFile_data()
    {
        // The step numbers count along the list above; step 6, the folder sync, is used by
        // createNeverReplaces.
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
        // The message names the failed step and says the old file is kept.
        expectDebug("^cannot " + named + " .*: No space left on device - the old file is kept$");
        QVERIFY(!AtomicFile::write(path("f.bin"), "new content\n", &error));
        QVERIFY2(error.contains(named) && error.contains("No space left"), qPrintable(error));
        // The old bytes stay, and no temporary file is left beside them.
        QCOMPARE(read("f.bin"), QByteArray("old content\n"));
        QCOMPARE(entries(), QStringList{"f.bin"});
        // With the failure cleared, the same write goes through and still leaves a single file.
        AtomicFile::failStep(0);
        QVERIFY(AtomicFile::write(path("f.bin"), "new content\n"));
        QCOMPARE(read("f.bin"), QByteArray("new content\n"));
        QCOMPARE(entries(), QStringList{"f.bin"});
    }

    void createNeverReplaces()
    {
        write("taken.bin", "mine");
        // create() refuses at the rename step when the name is taken, and the owner's content
        // stays.
        expectDebug("^cannot rename over .*taken.bin: File exists - the old file is kept$");
        QVERIFY(!AtomicFile::create(path("taken.bin"), "theirs"));
        QCOMPARE(read("taken.bin"), QByteArray("mine"));
        QVERIFY(AtomicFile::create(path("free.bin"), "new"));
        QCOMPARE(read("free.bin"), QByteArray("new"));
        // Failing the folder sync, after the rename, must still leave no file under the new name.
        AtomicFile::failStep(6);
        expectDebug("^cannot flush the folder of .*late.bin: No space left on device - the old file is kept$");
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
        // All four cases are set up in every row and only the row's name is read; the fifo may
        // already exist.
        QVERIFY(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600) == 0 || QFile::exists(path("pipe")));
        QDir(m_dir->path()).mkpath("folder");
        // One byte over the limit of 1000 given below; the 1000-byte file read at the end shows
        // that the limit itself is accepted.
        write("large", QByteArray(1001, 'x'));
        // A refused read must leave the output buffer as it was.
        QByteArray bytes = "untouched";
        QString error;
        expectDebug("^not read: .*" + why);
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
        // taken: problem() finds nothing and the Reader accepts the file.
        QTest::addColumn<bool>("taken");
        QTest::newRow("numbers and text") << QByteArray("[mouse]\nrate=3\nlist=1, 2, 3\nname=a@b\n") << true;
        QTest::newRow("escaped at") << QByteArray("[macro]\nname=@@home\n") << true;
        QTest::newRow("empty list") << QByteArray("[gun]\nselect=@Invalid()\n") << true;
        QTest::newRow("at inside quotes") << QByteArray("[macro]\n0=\"1,@\"\n") << true;
        // A tagged text in a comment or a section header is not a value, so it is harmless.
        QTest::newRow("comments and headers") << QByteArray("; @Variant(x)\n[@Variant(x)]\n") << true;
        QTest::newRow("variant") << QByteArray("[config]\ntotal=@Variant(\\0\\0\\0\\x7f)\n") << false;
        QTest::newRow("byte array") << QByteArray("[a]\nb=@ByteArray(xyz)\n") << false;
        QTest::newRow("quoted variant") << QByteArray("[a]\nb=\"@Variant(x)\"\n") << false;
        QTest::newRow("list item") << QByteArray("[a]\nb=1, @DateTime(x)\n") << false;
        // This row and the next two spell the leading '@' through escapes; the last relies on the
        // overflowing escape that the escapes row below reads as "B".
        QTest::newRow("escaped at sign") << QByteArray("[a]\nb=\\x40Variant(x)\n") << false;
        QTest::newRow("octal at sign") << QByteArray("[a]\nb=\\100Variant(x)\n") << false;
        QTest::newRow("wrapping escape") << QByteArray("[a]\nb=\\x10040Variant(x)\n") << false;
        // A continued line carries a tagged item into the list on the line above.
        QTest::newRow("continued line") << QByteArray("[a]\nb=1, \\\n@Variant(x)\n") << false;
        // Deep enough to overflow the stack if decoded, so it must be refused before the library
        // sees it.
        QTest::newRow("nested 25000 deep") << "[a]\nb=" + CraftedFiles::nested(25000) + "\n" << false;
        const QByteArray profile = "[mouse]\ndpiCount=4\ndpiValueArray=400, 800\n[mouseKeyMatrix]\n0=0, 0, 240, 0\n";
        const QByteArray macro = "[config]\nindex=0\ntotal=1\nrepeat=1\n[macro]\n0=\"1,A\"\n";
        // 3 shapes times 2 realistic files times 2 values gives 12 rows, each placed in the first
        // section.
        for (const CraftedFiles::Shape shape : CraftedFiles::shapes()) {
            for (const auto &[kind, file] : {std::pair("profile", profile), std::pair("macro", macro)}) {
                QTest::addRow("%s, number %s", kind, CraftedFiles::nameOf(shape))
                    << CraftedFiles::hide(file, shape, CraftedFiles::number42()) << false;
                QTest::addRow("%s, 25000 deep %s", kind, CraftedFiles::nameOf(shape))
                    << CraftedFiles::hide(file, shape, CraftedFiles::nested(25000)) << false;
            }
        }
    }
    void onlyPlainValuesReachTheParser()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, taken);
        // problem() on the bytes alone must agree with what the Reader does with the file.
        QCOMPARE(IniFile::problem(content).isEmpty(), taken);
        write("s.ini", content);
        if (!taken)
            expectWarning("s.ini refused: line \\d+ holds a value that is not plain text or a number - read as empty$");
        const IniFile::Reader reader(path("s.ini"));
        QCOMPARE(reader.ok(), taken);
        // A refused file reads as empty: no key at all.
        if (!taken)
            QVERIFY(reader.settings().allKeys().isEmpty());
    }

    // Line ends, comments, continued lines, quotes, escapes, lists and sections read as the settings
    // library reads them, so stored files read as they always did: as expected, and as the library
    // itself reads them.
    void readsAsTheSettingsLibraryDoes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<bool>("damaged");
        // Shared by every row whose text holds s/a=1 and s/b=x.
        const QVariantMap ab{{"s/a", "1"}, {"s/b", "x"}};
        QTest::newRow("\\n") << QByteArray("[s]\na=1\nb=x\n") << ab << false;
        QTest::newRow("\\r\\n") << QByteArray("[s]\r\na=1\r\nb=x\r\n") << ab << false;
        // A lone '\r' ends a line, and the last line needs no line end.
        QTest::newRow("\\r") << QByteArray("[s]\ra=1\rb=x") << ab << false;
        QTest::newRow("blank lines and spaces") << QByteArray("\n\n  [s]\r\n\r\n\ta = 1 \n\rb=x  ") << ab << false;
        QTest::newRow("comments") << QByteArray("; note\n[s]\n;c=3\na=1 ; after\nb=x\n") << ab << false;
        QTest::newRow("comment ending in a backslash") << QByteArray("[s]\n; note \\\na=1\nb=x\n") << ab << false;
        // '#' does not start a comment: before any section the key is "#a" at the top level.
        QTest::newRow("# starts a key") << QByteArray("#a=1\n[s]\n# b = 2\n") << QVariantMap{{"#a", "1"}, {"s/# b", "2"}}
                                        << false;
        // A trailing backslash continues the line over "\n", "\r\n" or a lone "\r"; the comma
        // before it makes b a list.
        QTest::newRow("continued lines") << QByteArray("a=x\\\ny\nb=1,\\\r\n2\nc=3\\\r4\n")
                                         << QVariantMap{{"a", "xy"}, {"b", QStringList{"1", "2"}}, {"c", "34"}} << false;
        // Quotes keep commas, '=', ';' and line ends; in b the spaces inside the quotes stay and
        // those around them go.
        QTest::newRow("quotes") << QByteArray("a=\"x, y\"\nb= \" b \" , c\nc=\"x\ny\"\nd=\"a=b;c\"\n")
                                << QVariantMap{{"a", "x, y"}, {"b", QStringList{" b ", "c"}}, {"c", "x\ny"}, {"d", "a=b;c"}}
                                << false;
        QTest::newRow("escapes") << QByteArray("a=\\t\\n\\x41\\101\\\\\\\"\\?\nb=x\\0y\nc=\\x10042\n")
                                 << QVariantMap{{"a", "\t\nAA\\\"?"}, {"b", QString::fromLatin1("x\0y", 3)}, {"c", "B"}} << false;
        QTest::newRow("key escapes") << QByteArray("%U00E9%2Fx=1\n[a\\b]\nc=2\n[%U0041]\nd=3\n")
                                     << QVariantMap{{QString::fromUtf8("\xc3\xa9/x"), "1"}, {"a/b/c", "2"}, {"A/d", "3"}} << false;
        // As expected here, [General] and [general] both give top-level keys, while [%General]
        // names a section called General.
        QTest::newRow("General") << QByteArray("[General]\na=1\n[%General]\nb=2\n[general]\nc=3\n")
                                 << QVariantMap{{"a", "1"}, {"General/b", "2"}, {"c", "3"}} << false;
        // @Invalid() reads as an empty QVariant, and mixed with text it makes a QVariantList
        // rather than a QStringList; "f=," gives two empty texts.
        QTest::newRow("lists and no value")
            << QByteArray("a=1, 2, 3\nb=@Invalid()\nc=@@x\nd=x, @Invalid()\ne=@@x, y\nf=,\n")
            << QVariantMap{{"a", QStringList{"1", "2", "3"}}, {"b", QVariant()}, {"c", "@x"},
                           {"d", QVariantList{"x", QVariant()}}, {"e", QStringList{"@x", "y"}}, {"f", QStringList{"", ""}}}
            << false;
        // The byte order mark is dropped and not taken into the first key.
        QTest::newRow("UTF-8 and a byte order mark") << QByteArray("\xef\xbb\xbf" "a=\xc3\xa9\n\xc3\xa9=1\n")
                                                     << QVariantMap{{"a", QString::fromUtf8("\xc3\xa9")},
                                                                    {QString::fromUtf8("\xc3\xa9"), "1"}}
                                                     << false;
        // Sections with the same name merge, and the later value wins: s/a is 3.
        QTest::newRow("repeated section") << QByteArray("[s]\na=1\n[t]\nc=2\n[s]\nb=x\na=3\n")
                                          << QVariantMap{{"s/a", "3"}, {"s/b", "x"}, {"t/c", "2"}} << false;
        // In the last two rows the file reads for what it holds, but the Reader reports it not ok
        // and the library reports a format error.
        QTest::newRow("line without a key") << QByteArray("[s]\na=1\njunk\nb=x\n") << ab << true;
        QTest::newRow("section left open") << QByteArray("[s\na=1\nb=x\n") << ab << true;
    }
    void readsAsTheSettingsLibraryDoes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QVariantMap, expected);
        QFETCH(bool, damaged);
        write("s.ini", content);
        if (damaged)
            expectWarning("s.ini is damaged: line \\d+ .* - read for what it holds$");
        const IniFile::Reader reader(path("s.ini"));
        QCOMPARE(reader.ok(), !damaged);
        QCOMPARE(show(contentOf(reader.settings())), show(expected));
        // The library must read the same file the same way, so the expected maps are checked
        // against both.
        QSettings library(path("s.ini"), QSettings::IniFormat);
        QCOMPARE(show(contentOf(library)), show(expected));
        QCOMPARE(library.status() == QSettings::FormatError, damaged);
    }

    // Texts pieced together at random from the shapes above: whatever the library would decode from
    // a tagged value is refused, the rest reads as the library reads it, and what is written from it
    // is what the library would write.
    void randomShapesReadAsTheSettingsLibraryDoes()
    {
        // Fragments of every shape above, tagged ones included, so random texts mix them in ways
        // no row lists.
        static const char *const pieces[] = {
            "[", "]", "=", ",", "\"", ";", "\\", "\n", "\r", "\r\n", "\n\r", " ", "\t", "#", "%", "%2F", "%U0041",
            "%u00e9", "%4", "%ZZ", "general", "General", "%general", "a", "B", "\xc3\xa9", "\xff", "\xc3", "\\x41",
            "\\x", "\\0", "\\101", "\\n", "\\t", "\\?", "\\q", "@@", "@Invalid()", "@", "1", "x", "/", "//", "\\\n",
            "\\\r\n", "\\\r", "\xef\xbb\xbf", "s", "t", "\\x10041", "\\x4g", "\\8", "\"\"", "a=1\n", "[s]\n", "; c\n",
            "  ", ",,", "\\\\", "#x=", "x=", "; c \\\n", "@Variant(x)", "@Rect(1 2 3 4)",
            "x=@Rect(1 2 3 4)\n"};
        // A fixed seed gives the same 2000 texts on every run.
        QRandomGenerator random(27);
        int compared = 0;
        for (int round = 0; round < 2000; ++round) {
            QByteArray text;
            // From 1 to 29 pieces; bounded() leaves out its upper end.
            for (int n = int(random.bounded(1, 30)); n > 0; --n)
                text += pieces[random.bounded(int(std::size(pieces)))];
            // A new file for each round, since the library shares what it read of a path among its
            // readers.
            const QString name = QStringLiteral("r%1.ini").arg(round);
            write(name, text);
            QSettings library(path(name), QSettings::IniFormat);
            const QVariantMap theirs = contentOf(library);
            // Whatever the library decodes from a tagged value must be flagged by problem(); the
            // failing text prints percent-encoded.
            if (std::any_of(theirs.cbegin(), theirs.cend(), isDecoded))
                QVERIFY2(!IniFile::problem(text).isEmpty(), text.toPercentEncoding().constData());
            const IniText::Parsed parsed = IniText::parse(text);
            // Refused texts take no part in the comparisons and do not count towards compared.
            if (parsed.refused)
                continue;
            // All keys are compared as they are, values only for plain keys.
            QCOMPARE(library.allKeys(), parsed.values.keys());
            QCOMPARE(show(contentOf(parsed.values)), show(theirs));
            QCOMPARE(library.status() == QSettings::FormatError, !parsed.problem.isEmpty());
            ++compared;
            // The write check runs on every eighth round only, and only for non-empty content with
            // plain keys.
            if (round % 8 != 0 || parsed.values.isEmpty() || !plainKeys(parsed.values))
                continue;
            // Written by the library, the values read back changed ("[%General]") or the same; here
            // they are refused or written as the library writes them. (The library shares what it
            // read of a file among its readers, so a fresh reader needs a fresh file.)
            {
                // The scope ends the QSettings object, which writes the file before it is read
                // below.
                QSettings written(path("w" + name), QSettings::IniFormat);
                for (auto it = parsed.values.cbegin(); it != parsed.values.cend(); ++it)
                    written.setValue(it.key(), it.value());
            }
            QByteArray mine;
            // When the program refuses to write, the library's own file must read back differently
            // from what it read, showing that these values do not survive its writing.
            if (!IniText::write(parsed.values, &mine, nullptr)) {
                write("v" + name, read("w" + name));
                QVERIFY(show(contentOf(QSettings(path("v" + name), QSettings::IniFormat))) != show(theirs));
            } else if (!mine.contains("\\0")) {
                QCOMPARE(mine, read("w" + name));
            }
        }
        // At least 1500 of the 2000 texts must have been read and compared, so refusals cannot
        // leave the check empty.
        QVERIFY2(compared > 1500, qPrintable(QString::number(compared)));
    }

    // What the program writes reads back in the settings library and is what the library writes; a
    // value the format holds only as a tagged value is refused and the file stays as it was.
    void writtenFilesReadInTheSettingsLibrary()
    {
        // Numbers, a mixed list, special characters, a text that looks tagged, an empty list, no
        // value, a control character, a non-ASCII key with a space, a General key and characters
        // outside the Basic Multilingual Plane.
        const QVariantMap values{{"mouse/rate", 1},
                                 {"mouse/list", QVariantList{1, 2.5, true}},
                                 {"mouse/text", " a;b \"c\"\t\\"},
                                 {"mouse/tag", "@Variant(x)"},
                                 {"mouse/empty", QStringList{}},
                                 {"mouse/unset", QVariant()},
                                 {QString::fromUtf8("x y/\xc3\xa9"), "\x01" "9"},
                                 {"General/k", "v"},
                                 {"top", QString::fromUtf8("\xe2\x82\xac \xf0\x9f\x98\x80")}};
        const auto edit = [&](QSettings &s) {
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                s.setValue(it.key(), it.value());
        };
        // Both copies start alike; one is changed through update(), the other by the library
        // itself, and the bytes must then match, keep=yes included.
        for (const QString &name : {QStringLiteral("s.ini"), QStringLiteral("library.ini")})
            write(name, "[mouse]\nrate=3\nkeep=yes\n");
        QVERIFY(IniFile::update(path("s.ini"), edit));
        {
            QSettings library(path("library.ini"), QSettings::IniFormat);
            edit(library);
        }
        QCOMPARE(read("s.ini"), read("library.ini"));
        // A NUL in a text is written so that the library reads it back whole and reads the same as
        // the Reader.
        QVERIFY(IniFile::update(path("s.ini"), [](QSettings &s) { s.setValue("mouse/nul", QString::fromLatin1("x\0y", 3)); }));
        const QSettings library(path("s.ini"), QSettings::IniFormat);
        QCOMPARE(library.value("mouse/nul").toString(), QString::fromLatin1("x\0y", 3));
        QCOMPARE(show(contentOf(library)), show(contentOf(IniFile::Reader(path("s.ini")).settings())));

        const QByteArray before = read("s.ini");
        // Each of these the library stores only as a tagged value; each must be refused, leaving
        // the file's bytes as they were.
        const QVariantList tagged{QByteArray("abc"), QRect(1, 2, 3, 4), QVariantList{QVariantList{1, 2}, 3}, QVariantList{1}};
        for (const QVariant &value : tagged) {
            expectWarning("^settings not written: mouse/bad holds a value of type \\w+, not text, a number or a list of them$");
            expectDebug("^cannot prepare the new content of .*s.ini$");
            QVERIFY(!IniFile::update(path("s.ini"), [&](QSettings &s) { s.setValue("mouse/bad", value); }));
            QCOMPARE(read("s.ini"), before);
        }
    }

    void updateKeepsOtherKeysAndRefusesAHostileFile()
    {
        write("s.ini", "[mouse]\nrate=3\nkeep=yes\n");
        // update() changes the one key and keeps the others.
        QVERIFY(IniFile::update(path("s.ini"), [](QSettings &s) { s.setValue("mouse/rate", 1); }));
        const IniFile::Reader reader(path("s.ini"));
        QCOMPARE(reader.settings().value("mouse/rate").toInt(), 1);
        QCOMPARE(reader.settings().value("mouse/keep").toString(), QStringLiteral("yes"));
        // The update reads the file first, so a refused file is left byte for byte as it was and
        // the error text is set.
        const QByteArray hostile = "[mouse]\nrate=@Variant(\\0\\0\\0\\x7f)\n";
        write("s.ini", hostile);
        QString error;
        expectWarning("s.ini refused: line 2 holds a value that is not plain text or a number - read as empty$");
        // Two messages: the Reader's refusal, then update() saying nothing changed.
        expectDebug("^not changed: .*s.ini: line 2 holds a value that is not plain text or a number$");
        QVERIFY(!IniFile::update(path("s.ini"), [](QSettings &s) { s.setValue("mouse/rate", 2); }, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(read("s.ini"), hostile);
    }
};

QTEST_GUILESS_MAIN(StorageFilesTest)
#include "tst_storagefiles.moc"
