// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitexts.h"
#include "langtables.h"
#include "ospractlrun.h"

#include <QTest>

// ospractl's help and its command-line errors come in the session's language from the installed
// language files.
class CliTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // The English table is the program's own texts, a command's summary in its place: a command added
    // without its slot, or a slot moved, shows up here.
    void englishTableIsTheBuiltInTexts()
    {
        // Reads the language tables from the source tree, not from an installed copy.
        const LangTables tables(QStringLiteral(OSPRA_SOURCE_DIR));
        // If the English table matches the built-in texts entry for entry, the other languages
        // follow the same slot order.
        QCOMPARE(tables.getLangStrings(QStringLiteral("ospractl"), QStringLiteral("English")), CliTexts::builtIn());
    }

    void helpAndErrorsSpeakTheSessionsLanguage_data()
    {
        // A space-separated list of NAME=value settings, made into the process environment by
        // localeEnvironment.
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QString>("summary");  // of dpi-stage
        QTest::addColumn<QString>("unknown");
        QTest::newRow("English") << "LANG=en_US.UTF-8" << "Usage: ospractl [options]" << "Options:" << "Commands:"
                                 << "make DPI stage N (1-8) active" << "unknown command 'fly' (see ospractl --help)";
        QTest::newRow("German by LANG") << "LANG=de_DE.UTF-8" << "Aufruf: ospractl [options]" << "Optionen:" << "Befehle:"
                                        << "DPI-Stufe N (1-8) aktiv machen" << "unbekannter Befehl 'fly' (siehe ospractl --help)";
        // LANGUAGE lists Japanese before German and overrides LANG, so Japanese is expected.
        QTest::newRow("LANGUAGE first") << "LANG=de_DE.UTF-8 LANGUAGE=ja:de" << "使い方: ospractl [options]"
                                        << "オプション:" << "コマンド:" << "DPI 段階 N (1-8) を有効にします"
                                        << "不明なコマンド 'fly' (ospractl --help を参照)";
        // LC_ALL names zh_TW, and the expected texts are Traditional Chinese.
        QTest::newRow("Traditional Chinese for zh_TW") << "LC_ALL=zh_TW.UTF-8" << "用法：ospractl [options]" << "選項：" << "指令："
                                                       << "啟用 DPI 段位 N（1-8）" << "未知指令 'fly'（見 ospractl --help）";
        // Under the C locale the LANGUAGE list is not followed, so the texts stay English even
        // with LANGUAGE=de.
        QTest::newRow("C locale") << "LANG=C LANGUAGE=de" << "Usage: ospractl [options]" << "Options:" << "Commands:"
                                  << "make DPI stage N (1-8) active" << "unknown command 'fly' (see ospractl --help)";
    }
    void helpAndErrorsSpeakTheSessionsLanguage()
    {
        QFETCH(QString, settings);
        QFETCH(QString, usage);
        QFETCH(QString, options);
        QFETCH(QString, commands);
        QFETCH(QString, summary);
        QFETCH(QString, unknown);
        // Only the row's locale settings are passed on. Any LC_ALL, LC_MESSAGES, LANG or LANGUAGE
        // from the caller is removed.
        const QProcessEnvironment env = localeEnvironment(settings);
        const OspractlRun help = runOspractlIn(QDir::tempPath(), {"--help"}, {}, env);
        QCOMPARE(help.status, 0);
        QVERIFY2(help.out.startsWith(usage), qPrintable(help.out));
        for (const QString &heading : {options, commands})
            QVERIFY2(help.out.contains(QLatin1Char('\n') + heading + QLatin1Char('\n')), qPrintable(help.out));
        // Command rows are indented by two spaces. dpi-stage's summary follows after two spaces
        // and ends its line.
        QVERIFY2(help.out.contains(QStringLiteral("  dpi-stage  ") + summary + QLatin1Char('\n')), qPrintable(help.out));
        const OspractlRun one = runOspractlIn(QDir::tempPath(), {"help", "dpi-stage"}, {}, env);
        // A command's own help is the usage line with the command and its argument, a blank line,
        // then the summary, and nothing more.
        QCOMPARE(one.out, usage + QStringLiteral(" dpi-stage N\n\n") + summary + QLatin1Char('\n'));
        const OspractlRun wrong = runOspractlIn(QDir::tempPath(), {"fly"}, {}, env);
        // Exit status 2 marks a command-line error. The message goes to standard error, prefixed
        // with "ospractl: ".
        QCOMPARE(wrong.status, 2);
        QCOMPARE(wrong.err, QStringLiteral("ospractl: ") + unknown + QLatin1Char('\n'));
    }
};

QTEST_GUILESS_MAIN(CliTextsTest)
#include "tst_clitexts.moc"
