// SPDX-License-Identifier: GPL-3.0-or-later
#include "../cli/ospractlrun.h"
#include "../storage/craftedfiles.h"
#include "faultdata.h"
#include "macrolibrary.h"
#include "namelists.h"
#include "settingsstore.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// ospractl as separate processes: killed at random points while writing, two writing at once, and
// reading files damaged in every way a small deterministic mutator finds.
class ProcessFaultsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Holds the exported profile and the crafted files, outside the data root so storedFiles never
    // sees them.
    QTemporaryDir m_outside;
    // The data root as initTestCase left it; init puts it back before each test row.
    FileSet m_fixture;

    QString data() const { return m_root.filePath(QStringLiteral("data")); }

    // Starts ospractl on this test's data root without waiting; the caller owns the process and
    // must wait for or kill it. Standard output is dropped, standard error shows in the test log.
    QProcess *start(const QStringList &args) const
    {
        auto *process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QStringLiteral(OSPRACTL), QStringList{QStringLiteral("--data-dir"), data()} + args);
        return process;
    }
    // Exit code of a finished command, or -1 when it does not end within 30 seconds or crashes, so
    // checks for 0 or for a positive code tell success and refusal apart from both.
    int run(const QStringList &args) const
    {
        std::unique_ptr<QProcess> process(start(args));
        return process->waitForFinished(30000) && process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }
    // A profile's value as one comma-joined string, e.g. mouse/lightValue set to 9 9 9 reads
    // "9,9,9".
    QString value(int profile, const QString &key) const
    {
        return SettingsStore(data()).profile(profile)->value(key).toStringList().join(QLatin1Char(','));
    }

private slots:
    // Seeds a bound macro, exports profile 0 while its light value is 9,9,9, then sets it back to
    // 1,1,1, so an import of F.pf shows up as 9,9,9.
    void initTestCase()
    {
        QVERIFY(copyFactoryFiles(data()));
        for (const QStringList &command : boundMacroCommands())
            QCOMPARE(run(command), 0);
        QCOMPARE(run({"profile", "use", "0"}), 0);
        QCOMPARE(run({"set", "mouse/lightValue", "9", "9", "9"}), 0);
        QCOMPARE(run({"profile", "export", "0", m_outside.filePath("F.pf")}), 0);
        QCOMPARE(run({"set", "mouse/lightValue", "1", "1", "1"}), 0);
        m_fixture = storedFiles(data());
    }
    void init() { restoreFiles(data(), m_fixture); }

    // Killed anywhere, a writer leaves every file old or new, never empty, mixed or half renamed.
    void killedWritersLeaveWholeFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("set") << "set";
        QTest::newRow("profile import") << "import";
        QTest::newRow("macro rename") << "rename";
    }
    void killedWritersLeaveWholeFiles()
    {
        QFETCH(QString, kind);
        // Fixed seed: the 15 kill delays, each under 60 ms, are the same on every run.
        QRandomGenerator random(17);
        QFile exported(m_outside.filePath("F.pf"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray imported = exported.readAll();
        for (int round = 0; round < 15; ++round) {
            const FileSet before = storedFiles(data());
            // The first listed macro, m1 or m9 after earlier rounds; the rename swaps it to the
            // other name.
            const QString name = NameLists(data()).names(0).value(0);
            const QStringList args = kind == "set"      ? QStringList{"set", "mouse/reportRate", QString::number(round % 4)}
                                   : kind == "import" ? QStringList{"profile", "import", "0", m_outside.filePath("F.pf")}
                                                      : QStringList{"macro", "rename", name, name == "m1" ? "m9" : "m1"};
            std::unique_ptr<QProcess> writer(start(args));
            QVERIFY(writer->waitForStarted());
            QThread::usleep(random.bounded(60000));
            writer->kill();
            writer->waitForFinished();
            const QByteArray p1 = storedFiles(data()).value("modules/setting/p1.bin");
            // An import may leave the compared profile file only as it was or as the exported
            // bytes, never anything between.
            if (kind == "import")
                QVERIFY(p1 == before.value("modules/setting/p1.bin") || p1 == imported);
            // The next writer, here the settling a start does, clears what the killed one left.
            SettingsStore store(data());
            MacroLibrary macros(data(), &store);
            QVERIFY(macros.reconcile());
            verifyWhole(storedFiles(data()));
            QStringList listed = NameLists(data()).names(0);
            listed.sort();
            QCOMPARE(listed, macros.fileNames());
            QVERIFY(!listed.isEmpty());
            // A rename keeps the events, so whatever name the macro has, its file equals the
            // fixture's m1.
            for (const QString &macro : listed)
                QCOMPARE(storedFiles(data()).value("modules/macro/" + macro + ".bin"), m_fixture.value("modules/macro/m1.bin"));
            // The binding at position 0 of profile 0 must still name a macro that exists after the
            // kill.
            const QString bound = store.profile(0)->value("mouseMacroKey/0").toString();
            QVERIFY2(macros.exists(bound), qPrintable(bound));
        }
    }

    // Two processes at once: neither write is lost.
    void concurrentWritersLoseNothing()
    {
        for (int round = 0; round < 12; ++round) {
            std::unique_ptr<QProcess> importer(start({"profile", "import", "0", m_outside.filePath("F.pf")}));
            std::unique_ptr<QProcess> setter(start({"set", "mouse/scrollRate", QString::number(round + 1)}));
            QVERIFY(importer->waitForFinished(30000) && setter->waitForFinished(30000));
            QCOMPARE(importer->exitCode(), 0);
            QCOMPARE(setter->exitCode(), 0);
            // The imported light value must survive the set that ran alongside it.
            QCOMPARE(value(0, "mouse/lightValue"), QStringLiteral("9,9,9"));

            std::unique_ptr<QProcess> first(start({"set", "mouse/mouseRate", QString::number(round)}));
            std::unique_ptr<QProcess> second(start({"set", "mouse/doubleRate", QString::number(round)}));
            QVERIFY(first->waitForFinished(30000) && second->waitForFinished(30000));
            QCOMPARE(first->exitCode(), 0);
            QCOMPARE(second->exitCode(), 0);
            // Two sets on different keys at once: each must find its own value stored afterwards.
            QCOMPARE(value(0, "mouse/mouseRate"), QString::number(round));
            QCOMPARE(value(0, "mouse/doubleRate"), QString::number(round));
            // Back to 1,1,1 so the next round's import is seen again.
            QCOMPARE(run({"set", "mouse/lightValue", "1", "1", "1"}), 0);
        }
    }

    // A shared profile or macro file that hides a deeply nested tagged value from a line filter: the
    // import is refused and stores nothing, and the commands that read the files work as before.
    void craftedImportsAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("shape");
        // One row for each kind of shared file and each shape the crafted-file helper knows.
        for (const char *kind : {"profile", "macro"}) {
            for (const CraftedFiles::Shape shape : CraftedFiles::shapes())
                QTest::addRow("%s %s", kind, CraftedFiles::nameOf(shape)) << kind << int(shape);
        }
    }
    void craftedImportsAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(int, shape);
        const bool profile = kind == "profile";
        QFile exported(m_outside.filePath("F.pf"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray base = profile ? exported.readAll() : m_fixture.value("modules/macro/m1.bin");
        const QString crafted = m_outside.filePath(profile ? "crafted.pf" : "crafted.mc");
        {
            QFile file(crafted);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The base file with a value nested 25000 deep hidden in it, in the row's shape.
            file.write(CraftedFiles::hide(base, CraftedFiles::Shape(shape), CraftedFiles::nested(25000)));
        }
        const FileSet before = storedFiles(data());
        const int imported = run(profile ? QStringList{"profile", "import", "0", crafted} : QStringList{"macro", "import", "m2", crafted});
        // A refusal is a positive exit code; -1 from run would mean a crash or a hang.
        QVERIFY2(imported > 0, qPrintable(QString::number(imported)));
        // Byte for byte the same files: a refused import stores nothing.
        QVERIFY(storedFiles(data()) == before);
        const QList<QStringList> readers{{"get", "mouse/reportRate"}, {"macro", "show", "m1"}, {"macro", "list"}, {"profile", "list"}};
        for (const QStringList &args : readers)
            QVERIFY2(run(args) == 0, qPrintable(args.join(' ')));
    }

    // Every file the program reads, damaged: read-only commands end in time, without a crash, and
    // change no file.
    void damagedFilesAreReadSafely_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("mutation");
        const QStringList files{"modules/setting/apConfig.bin", "modules/setting/p1.bin", "modules/setting/name.bin",
                                "modules/macro/m1.bin", "modules/gun/gunData.bin", "modules/i18n/English.ini"};
        // Six files times seven plain mutations plus one per crafted shape.
        QStringList mutations{"truncated", "flipped", "huge counts", "tagged value", "garbage", "oversized", "empty"};
        for (const CraftedFiles::Shape shape : CraftedFiles::shapes())
            mutations << QStringLiteral("nested tagged value ") + QLatin1String(CraftedFiles::nameOf(shape));
        for (const QString &file : files) {
            for (const QString &mutation : mutations)
                QTest::newRow(qPrintable(file.section('/', -1) + ' ' + mutation)) << file << mutation;
        }
    }
    void damagedFilesAreReadSafely()
    {
        QFETCH(QString, file);
        QFETCH(QString, mutation);
        // Seeded from the row's file and mutation, so each row damages its file the same way on
        // every run.
        QRandomGenerator random(qHash(file + mutation));
        QByteArray bytes = m_fixture.value(file);
        QVERIFY(!bytes.isEmpty());
        if (mutation == "truncated") {
            // Half plus one byte, e.g. 300 bytes become 151, so the file never ends up empty.
            bytes.truncate(bytes.size() / 2 + 1);
        } else if (mutation == "flipped") {
            // Twelve single-bit flips at random offsets; a byte may be hit more than once.
            for (int i = 0; i < 12; ++i)
                bytes[random.bounded(int(bytes.size()))] ^= char(1 << random.bounded(8));
        } else if (mutation == "huge counts") {
            static const QRegularExpression count(QStringLiteral("(total|deviceCount|Count)=\\d+"));
            // Counts in the file become 99999999999, past what a 32-bit int holds, and the
            // appended sections add more, one of them at the largest int.
            bytes = QString::fromUtf8(bytes).replace(count, QStringLiteral("\\1=99999999999")).toUtf8();
            bytes += "\n[config]\ntotal=2147483647\n[main]\ntotal=2000000000\n[common]\ndeviceCount=99999999999\n";
        } else if (mutation == "tagged value") {
            // Appends values in the @Variant and @ByteArray tag form that QSettings reads back as
            // typed data.
            bytes += "\n[config]\nrepeat=@Variant(\\0\\0\\0\\x7f\\xff\\xff\\xff\\xff\\0)\nx=@ByteArray(abc)\n";
        } else if (mutation.startsWith("nested tagged value ")) {
            // In the section the read-only commands below read.
            static const QMap<QString, QByteArray> read{{"apConfig.bin", "common"}, {"p1.bin", "mouse"},
                                                        {"name.bin", "profile"},    {"m1.bin", "config"},
                                                        {"gunData.bin", "gunData"}, {"English.ini", "main"}};
            // Only the shape named at the end of the row's mutation is applied.
            for (const CraftedFiles::Shape shape : CraftedFiles::shapes()) {
                if (mutation.endsWith(QLatin1String(CraftedFiles::nameOf(shape))))
                    bytes = CraftedFiles::hide(bytes, shape, CraftedFiles::nested(25000), read.value(file.section('/', -1)));
            }
        } else if (mutation == "garbage") {
            bytes.resize(4096);
            for (char &c : bytes)
                c = char(random.bounded(256));
        } else if (mutation == "oversized") {
            // About 8 MiB: the section line plus 2 Mi lines of four bytes each.
            bytes = QByteArray("[mouse]\n") + QByteArray("a=1\n").repeated(2 * 1024 * 1024);
        } else {
            // The remaining mutation, empty.
            bytes.clear();
        }
        {
            QFile target(QDir(data()).filePath(file));
            QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
            target.write(bytes);
        }
        // Taken after the damage, so the final check sees only what the readers change.
        const FileSet before = storedFiles(data());
        const QList<QStringList> readers{{"get", "mouse/reportRate"}, {"global", "get", "common/name"},
                                         {"profile", "list"}, {"macro", "list"}, {"macro", "show", "m1"},
                                         {"gun", "list"}, {"lang", "main", "English"}, {"buttons", "show"},
                                         {"devices"}};
        for (const QStringList &args : readers) {
            std::unique_ptr<QProcess> reader(start(args));
            QElapsedTimer timer;
            timer.start();
            // A reader gets 10 seconds before it is killed and counted as hanging, but must finish
            // in under 5 to pass.
            const bool ended = reader->waitForFinished(10000);
            if (!ended)
                reader->kill();
            QVERIFY2(ended, qPrintable(args.join(' ') + " hangs"));
            QVERIFY2(reader->exitStatus() == QProcess::NormalExit, qPrintable(args.join(' ') + " crashed"));
            QVERIFY2(timer.elapsed() < 5000, qPrintable(args.join(' ') + " is slow"));
        }
        QVERIFY(storedFiles(data()) == before);
    }
};

QTEST_GUILESS_MAIN(ProcessFaultsTest)
#include "tst_processfaults.moc"
