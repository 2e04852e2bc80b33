// SPDX-License-Identifier: GPL-3.0-or-later
#include "ospractlrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// What a new user's first start and the "start with the desktop" choice leave behind: the language of
// the system locale in fresh settings, and the autostart entry that comes and goes with the choice.
class FirstStartTest : public QObject
{
    Q_OBJECT

private:
    // Returns the trimmed standard output; the status is not checked, so a failed run yields its
    // output, likely empty, and the caller's comparison fails on that.
    static QString language(const QString &dataDir, const QProcessEnvironment &env)
    {
        return runOspractl({"global", "get", "common/language"}, dataDir, {}, env).out.trimmed();
    }

private slots:
    void freshSettingsTakeTheSystemLanguage_data()
    {
        // Space-separated NAME=VALUE settings that localeEnvironment turns into the environment of
        // the run.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zh_CN") << "LANG=zh_CN.UTF-8" << "ChineseSimplified";
        QTest::newRow("zh_TW") << "LANG=zh_TW.UTF-8" << "ChineseTraditional";
        QTest::newRow("en_US") << "LANG=en_US.UTF-8" << "English";
        QTest::newRow("de_DE") << "LANG=de_DE.UTF-8" << "German";
        // A locale with no language of its own in the program falls back to English.
        QTest::newRow("fr_FR") << "LANG=fr_FR.UTF-8" << "English";
        // LANGUAGE outranks LANG and its first entry wins: ja comes before de, so Japanese rather
        // than German.
        QTest::newRow("LANGUAGE first") << "LANG=de_DE.UTF-8 LANGUAGE=ja:de" << "Japanese";
        QTest::newRow("none set") << "" << "English";
        QTest::newRow("LC_MESSAGES over LANG") << "LANG=en_US.UTF-8 LC_MESSAGES=zh_CN.UTF-8" << "ChineseSimplified";
        // LC_ALL=C outranks both LC_MESSAGES and LANGUAGE, so English even though every other
        // variable asks for Chinese.
        QTest::newRow("LC_ALL C over the rest") << "LANG=zh_CN.UTF-8 LC_MESSAGES=zh_CN.UTF-8 LC_ALL=C LANGUAGE=zh" << "English";
        // A Chinese region other than CN, here SG, still gives simplified Chinese.
        QTest::newRow("LC_ALL Chinese") << "LANG=en_US.UTF-8 LC_ALL=zh_SG.UTF-8" << "ChineseSimplified";
    }
    void freshSettingsTakeTheSystemLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // A new folder per row, so the language comes from the locale and not from settings a
        // previous row stored.
        QTemporaryDir fresh;
        QCOMPARE(language(fresh.path(), localeEnvironment(locale)), expected);
    }

    // A new user's first commands print their result and nothing on standard error: the debug lines of
    // making the data folder, naming the language and checking the mouse are off unless asked for.
    void aFirstStartIsQuiet_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("a setting") << QStringList{"global", "get", "common/language"};
        QTest::newRow("the profiles") << QStringList{"profile", "list"};
        QTest::newRow("a macro") << QStringList{"macro", "create", "burst"};
        // A send to an emulated mouse on a fresh folder must be quiet too, not only reading
        // commands.
        QTest::newRow("a send") << QStringList{"--emulate", "560", "rate", "500"};
        QTest::newRow("the devices") << QStringList{"--emulate", "553", "devices"};
    }
    void aFirstStartIsQuiet()
    {
        QFETCH(QStringList, args);
        QTemporaryDir fresh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        const OspractlRun r = runOspractl(args, fresh.path(), {}, env);
        QCOMPARE(r.status, 0);
        // Compared with an empty string, so any line at all on standard error fails the row.
        QCOMPARE(r.err, QString());
    }

    void aStoredChoiceHolds()
    {
        QTemporaryDir data;
        const QProcessEnvironment chinese = localeEnvironment(QStringLiteral("LANG=zh_CN.UTF-8"));
        // This first run creates the settings, taking the language from the Chinese locale.
        QCOMPARE(language(data.path(), chinese), QStringLiteral("ChineseSimplified"));
        QCOMPARE(runOspractl({"global", "set", "common/language", "English"}, data.path(), {}, chinese).status, 0);
        // Once English is stored it holds even though the locale still says Chinese.
        QCOMPARE(language(data.path(), chinese), QStringLiteral("English"));
        QCOMPARE(language(data.path(), localeEnvironment(QStringLiteral("LANG=en_US.UTF-8"))), QStringLiteral("English"));
    }

    void autostartEntryFollowsTheChoice()
    {
        QTemporaryDir data;
        QTemporaryDir config;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the config folder at a temporary one so the autostart entry lands under it and
        // not in the real user's folder.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        const QString entry = config.filePath(QStringLiteral("autostart/io.github.ospra.Ospra.desktop"));
        auto stored = [&] { return runOspractl({"global", "get", "common/autoStart"}, data.path(), {}, env).out.trimmed(); };
        // A fresh data folder starts with autostart off.
        QCOMPARE(stored(), QStringLiteral("0"));

        QCOMPARE(runOspractl({"global", "set", "common/autoStart", "1"}, data.path(), {}, env).status, 0);
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The entry names the window program that sits beside ospractl, not ospractl itself.
        const QString program = QFileInfo(QStringLiteral(OSPRACTL)).absolutePath() + QStringLiteral("/ospra");
        // The session starts the same program on the same data, and skips the entry once it is gone.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The data folder is written as an absolute path, so the session starts the program on the
        // same data whatever its working directory.
        QVERIFY2(lines.contains(QStringLiteral("Exec=%1 --hidden --data-dir %2").arg(program, QDir(data.path()).absolutePath())),
                 qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("TryExec=%1").arg(program)));
        QCOMPARE(stored(), QStringLiteral("1"));
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        // If desktop-file-validate cannot be started, waitForFinished returns false and the test
        // fails.
        QVERIFY(validate.waitForFinished());
        // The validator prints nothing for a valid entry, so any output is a complaint.
        QCOMPARE(validate.readAll(), QByteArray());

        QCOMPARE(runOspractl({"global", "set", "common/autoStart", "0"}, data.path(), {}, env).status, 0);
        // Turning the choice off deletes the file rather than leaving a disabled entry.
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(stored(), QStringLiteral("0"));
        // Off when it is already off is done too.
        QCOMPARE(runOspractl({"global", "set", "common/autoStart", "0"}, data.path(), {}, env).status, 0);
    }

    void autostartRefusals_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("configIsAFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("not 0 or 1") << "2" << false << "takes 0 or 1";
        // The config folder is a regular file, so no autostart folder can be made under it.
        QTest::newRow("entry cannot be written") << "1" << true << "cannot write the autostart entry";
    }
    void autostartRefusals()
    {
        QFETCH(QString, value);
        QFETCH(bool, configIsAFile);
        QFETCH(QString, message);
        QTemporaryDir data;
        QTemporaryDir config;
        QString home = config.path();
        if (configIsAFile) {
            // XDG_CONFIG_HOME is pointed at a file, so making autostart/ inside it fails.
            home = config.filePath(QStringLiteral("file"));
            QFile blocker(home);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
        const OspractlRun r = runOspractl({"global", "set", "common/autoStart", value}, data.path(), {}, env);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refusal leaves the stored choice at 0, for the bad value and for the entry that could
        // not be written alike.
        QCOMPARE(runOspractl({"global", "get", "common/autoStart"}, data.path(), {}, env).out.trimmed(), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(FirstStartTest)
#include "tst_firststart.moc"
