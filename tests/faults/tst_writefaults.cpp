// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomicfile.h"
#include "autostart.h"
#include "clicommand.h"
#include "clicontext.h"
#include "faultdata.h"
#include "macrolibrary.h"
#include "namelists.h"
#include "settingsstore.h"

#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The store commands of ospractl on a disk that fails at each step of their writes in turn (the
// writer's fault seam: the Nth step reports ENOSPC). Each run either succeeds, or exits non-zero
// with the failing step logged, and leaves files that read back whole: a failure before anything
// was stored leaves every file as it was; a later one leaves a library the next start settles.
class WriteFaultsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QTemporaryDir m_outside;
    FileSet m_fixture;

    static QStringList s_messages;
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message) { s_messages << message; }

    QString data() const { return m_root.filePath(QStringLiteral("data")); }

    // One command as ospractl runs it, in this process so the seam applies.
    int run(QStringList args) const
    {
        CliContext cx;
        if (cx.setUp(data(), QString(), QString(), QStringLiteral(OSPRA_BIN_DIR)) != 0)
            return -1;
        const QString name = args.takeFirst();
        for (const CliCommand &command : storeCommands()) {
            if (command.name == name)
                return command.run(cx, args);
        }
        return -1;
    }

    // After a failure: the library agrees with its list once a start has settled it, the macro's
    // events survive under its old or new name, and every binding names a macro that exists.
    void verifySettled(const QByteArray &macro) const
    {
        SettingsStore store(data());
        MacroLibrary macros(data(), &store);
        QVERIFY(macros.reconcile());
        QStringList listed = NameLists(data()).names(0);
        listed.sort();
        QCOMPARE(listed, macros.fileNames());
        const FileSet files = storedFiles(data());
        QVERIFY(files.value("modules/macro/m1.bin") == macro || files.value("modules/macro/m9.bin") == macro);
        for (int p = 0; p < MacroLibrary::kBoundProfiles; ++p) {
            const QString bound = store.profile(p)->value("mouseMacroKey/0").toString();
            QVERIFY2(bound.isEmpty() || macros.exists(bound), qPrintable(bound));
        }
    }

private slots:
    void initTestCase()
    {
        for (const QStringList &command : boundMacroCommands())
            QCOMPARE(run(command), 0);
        QCOMPARE(run({"set", "mouse/reportRate", "2"}), 0);
        QCOMPARE(run({"profile", "export", "1", m_outside.filePath("F.pf")}), 0);
        QCOMPARE(run({"macro", "export", "m1", m_outside.filePath("m1.mc")}), 0);
        m_fixture = storedFiles(data());
        s_messages.clear();
        qInstallMessageHandler(collect);
    }
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    void everyFailingStepLeavesWholeFiles_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<bool>("oneFile");
        QTest::newRow("profile import") << QStringList{"profile", "import", "0", m_outside.filePath("F.pf")} << true;
        QTest::newRow("profile reset") << QStringList{"profile", "reset", "0"} << true;
        QTest::newRow("profile copy") << QStringList{"profile", "copy", "2", "0"} << true;
        QTest::newRow("set") << QStringList{"set", "mouse/reportRate", "1"} << true;
        QTest::newRow("global set") << QStringList{"global", "set", "mouse/profileNo", "1"} << true;
        QTest::newRow("macro create") << QStringList{"macro", "create", "m7"} << false;
        QTest::newRow("macro delete") << QStringList{"macro", "delete", "m1"} << false;
        QTest::newRow("macro import") << QStringList{"macro", "import", "m5", m_outside.filePath("m1.mc")} << false;
        QTest::newRow("macro rename") << QStringList{"macro", "rename", "m1", "m9"} << false;
    }
    void everyFailingStepLeavesWholeFiles()
    {
        QFETCH(QStringList, command);
        QFETCH(bool, oneFile);
        restoreFiles(data(), m_fixture);
        QCOMPARE(run(command), 0);
        const FileSet done = storedFiles(data());
        QVERIFY(done != m_fixture);
        for (int step = 1;; ++step) {
            restoreFiles(data(), m_fixture);
            s_messages.clear();
            AtomicFile::failStep(step);
            const int status = run(command);
            const bool fired = AtomicFile::stepsTaken() >= step;
            AtomicFile::failStep(0);
            const FileSet after = storedFiles(data());
            if (!fired) {
                QCOMPARE(status, 0);
                QCOMPARE(after, done);
                break;
            }
            QVERIFY2(status == 1, qPrintable(QStringLiteral("step %1 failed, and the command exited %2").arg(step).arg(status)));
            QVERIFY2(s_messages.join('\n').contains("No space left on device"), qPrintable(s_messages.join('\n')));
            verifyWhole(after);
            // Up to the first rename nothing is stored yet: a full disk changes nothing.
            if (step <= 4)
                QCOMPARE(after, m_fixture);
            if (oneFile) {
                for (auto it = after.cbegin(); it != after.cend(); ++it)
                    QVERIFY2(it.value() == m_fixture.value(it.key()) || it.value() == done.value(it.key()), qPrintable(it.key()));
            } else {
                verifySettled(m_fixture.value("modules/macro/m1.bin"));
            }
        }
    }

    // The autostart entry and the stored choice on a full disk: each step fails in turn, the command
    // says so, and the entry is there, whole, exactly when the stored choice says so.
    void autostartOnAFullDisk_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("on") << "1";
        QTest::newRow("off") << "0";
    }
    void autostartOnAFullDisk()
    {
        QFETCH(QString, value);
        QTemporaryDir config;
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", previous); });
        const QString name = QStringLiteral("io.github.ospra.Ospra.desktop");
        // ospractl runs on an explicit data directory here, which the entry carries.
        const QString whole = name + ':' + Autostart::entry(QCoreApplication::applicationDirPath() + QStringLiteral("/ospra"), data());
        const QString before = value == "1" ? "0" : "1";
        auto stored = [&] { return SettingsStore(data()).getGlobalData(QStringLiteral("common/autoStart")).toString(); };
        // The folder's files, a temporary one left behind included.
        auto entries = [&] {
            QStringList found;
            for (const QFileInfo &file : QDir(config.filePath("autostart")).entryInfoList(QDir::Files | QDir::Hidden)) {
                QFile in(file.filePath());
                found << file.fileName() + ':' + (in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
            }
            return found;
        };
        for (int step = 1;; ++step) {
            restoreFiles(data(), m_fixture);
            QCOMPARE(run({"global", "set", "common/autoStart", before}), 0);
            s_messages.clear();
            AtomicFile::failStep(step);
            const int status = run({"global", "set", "common/autoStart", value});
            const bool fired = AtomicFile::stepsTaken() >= step;
            AtomicFile::failStep(0);
            if (!fired) {
                QCOMPARE(status, 0);
                QVERIFY(step > 1);
                QCOMPARE(stored(), value);
                QCOMPARE(entries(), value == "1" ? QStringList{whole} : QStringList{});
                break;
            }
            QVERIFY2(status == 1, qPrintable(QStringLiteral("step %1 failed, and the command exited %2").arg(step).arg(status)));
            QVERIFY2(s_messages.join('\n').contains("No space left on device"), qPrintable(s_messages.join('\n')));
            QVERIFY(stored() == before || stored() == value);
            QCOMPARE(entries(), stored() == "1" ? QStringList{whole} : QStringList{});
        }
    }
};

QStringList WriteFaultsTest::s_messages;

QTEST_GUILESS_MAIN(WriteFaultsTest)
#include "tst_writefaults.moc"
