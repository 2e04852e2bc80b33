// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemlanguage.h"

#include <QDir>
#include <QSet>
#include <QTest>

// Which shipped language a session's locale variables pick on the first start.
class SystemLanguageTest : public QObject
{
    Q_OBJECT

private:
    // "LANG=de_DE.UTF-8 LANGUAGE=ja:en" as an environment holding only those variables.
    static QProcessEnvironment environment(const QString &settings)
    {
        // The environment starts empty, so nothing from the real session leaks in. Each word is
        // split at its first '=' only: "LC_ALL=" inserts LC_ALL with an empty value, which the
        // rows use to show that empty counts as unset.
        QProcessEnvironment env;
        for (const QString &setting : settings.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        return env;
    }

    static QSet<QString> shippedLanguages()
    {
        // The language codes are the .ini file names without their four-character suffix, so
        // "German.ini" gives "German".
        const QDir dir(QStringLiteral(OSPRA_SHIPPED_ROOT "/modules/i18n"));
        QSet<QString> codes;
        for (const QString &file : dir.entryList({QStringLiteral("*.ini")}, QDir::Files))
            codes.insert(file.chopped(4));
        return codes;
    }

private slots:
    void localeChain_data()
    {
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QString>("expected");

        // When nothing is set, or no shipped file matches, the result is English.
        QTest::newRow("nothing set") << "" << "English";
        QTest::newRow("mainland China") << "LANG=zh_CN.UTF-8" << "ChineseSimplified";
        QTest::newRow("Singapore") << "LANG=zh_SG.UTF-8" << "ChineseSimplified";
        QTest::newRow("bare zh") << "LANG=zh" << "ChineseSimplified";
        QTest::newRow("Taiwan") << "LANG=zh_TW.UTF-8" << "ChineseTraditional";
        QTest::newRow("Hong Kong") << "LANG=zh_HK.UTF-8" << "ChineseTraditional";
        QTest::newRow("Macao") << "LANG=zh_MO.UTF-8" << "ChineseTraditional";
        QTest::newRow("Hant script") << "LANGUAGE=zh_Hant LANG=en_US.UTF-8" << "ChineseTraditional";
        // The script decides over the region: Hans in Hong Kong still gives Simplified.
        QTest::newRow("Hans script in Hong Kong") << "LANGUAGE=zh_Hans_HK LANG=en_US.UTF-8" << "ChineseSimplified";
        QTest::newRow("Japan") << "LANG=ja_JP.UTF-8" << "Japanese";
        QTest::newRow("Korea") << "LANG=ko_KR.UTF-8" << "Korean";
        QTest::newRow("Austria, with modifier") << "LANG=de_AT.UTF-8@euro" << "German";
        QTest::newRow("Mexico") << "LANG=es_MX.UTF-8" << "Spanish";
        QTest::newRow("Russia") << "LANG=ru_RU.UTF-8" << "Russian";
        QTest::newRow("US English") << "LANG=en_US.UTF-8" << "English";
        QTest::newRow("no file for French") << "LANG=fr_FR.UTF-8" << "English";

        // Precedence runs LANGUAGE, then LC_ALL, then LC_MESSAGES, then LANG.
        QTest::newRow("LC_MESSAGES over LANG") << "LANG=en_US.UTF-8 LC_MESSAGES=ja_JP.UTF-8" << "Japanese";
        QTest::newRow("LC_ALL over the rest") << "LANG=zh_CN.UTF-8 LC_MESSAGES=zh_CN.UTF-8 LC_ALL=de_DE.UTF-8" << "German";
        QTest::newRow("empty LC_ALL is unset") << "LC_ALL= LANG=ko_KR.UTF-8" << "Korean";

        QTest::newRow("LANGUAGE over LC_ALL") << "LC_ALL=de_DE.UTF-8 LANGUAGE=es" << "Spanish";
        // The first entry in LANGUAGE that has a shipped file wins. Here fr has no file, pt_BR has
        // none, and zh_TW does.
        QTest::newRow("LANGUAGE: first shipped entry") << "LANG=en_US.UTF-8 LANGUAGE=fr:pt_BR:zh_TW:de" << "ChineseTraditional";
        QTest::newRow("LANGUAGE: empty entries skipped") << "LANG=en_US.UTF-8 LANGUAGE=::ru::" << "Russian";
        QTest::newRow("LANGUAGE without a shipped entry") << "LANG=de_DE.UTF-8 LANGUAGE=fr:it" << "English";
        QTest::newRow("empty LANGUAGE is unset") << "LANG=es_ES.UTF-8 LANGUAGE=" << "Spanish";
        // LANGUAGE is ignored when the effective locale is C, C.UTF-8 or POSIX, or when no locale
        // is set at all.
        QTest::newRow("LANGUAGE under a C locale") << "LC_ALL=C LANG=de_DE.UTF-8 LANGUAGE=de" << "English";
        QTest::newRow("LANGUAGE under C.UTF-8") << "LANG=C.UTF-8 LANGUAGE=ja" << "English";
        QTest::newRow("LANGUAGE under POSIX") << "LC_MESSAGES=POSIX LANGUAGE=ko" << "English";
        QTest::newRow("LANGUAGE with no locale") << "LANGUAGE=ja" << "English";
    }

    void localeChain()
    {
        QFETCH(QString, variables);
        QFETCH(QString, expected);
        QCOMPARE(SystemLanguage::fromEnvironment(environment(variables)), expected);
    }

    // A language file nobody's locale reaches, or a locale that names a file not shipped.
    void everyShippedLanguageIsReached()
    {
        // Each shipped file needs one locale here. The sets must be equal, so a new language file
        // with no locale listed, or a locale mapped to a file not shipped, fails.
        QSet<QString> reached;
        for (const char *name : {"zh_CN", "zh_TW", "en", "de", "ja", "ko", "ru", "es"})
            reached.insert(SystemLanguage::forLocaleName(QLatin1String(name)));
        QCOMPARE(reached, shippedLanguages());
    }
};

QTEST_GUILESS_MAIN(SystemLanguageTest)
#include "tst_systemlanguage.moc"
