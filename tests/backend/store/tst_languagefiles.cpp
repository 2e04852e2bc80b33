// SPDX-License-Identifier: GPL-3.0-or-later
#include "keynames.h"
#include "langtables.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

// Checks the shipped translations against the pages that use them. Every *.ini in the shipped folder is
// checked, so a newly added language is held to the same rules without touching this test.

namespace {

const QString englishFile = QStringLiteral("English.ini");

QString i18nDir()
{
    return QDir(QStringLiteral(OSPRA_SHIPPED_ROOT)).filePath(QStringLiteral("modules/i18n"));
}

QStringList shippedLanguageFiles()
{
    return QDir(i18nDir()).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
}

// Through the program's own reader, so the files are held to the rules it applies.
QStringList readSection(const QString &fileName, const QString &section)
{
    const LangTables tables(QStringLiteral(OSPRA_SHIPPED_ROOT));
    return tables.getLangStrings(section, QFileInfo(fileName).completeBaseName());
}

struct Page
{
    const char *section;
    int count; // strings the page holds
    int used;  // leading slots with a text; the page leaves the rest empty
};

const Page pages[] = {
    {"main", 15, 15},         {"keyMatrix", 5, 3},      {"keyAssigment", 60, 57}, {"dpiSetting", 5, 2},
    {"lightControl", 20, 17}, {"macroEditor", 20, 18},  {"systemSetting", 15, 11}, {"gunControl", 10, 10},
    {"profile", 20, 6},       {"keyCode", 133, 133},    {"other", 8, 8},          {"window", 27, 27},
    {"desktop", 5, 5},        {"ospractl", 38, 38},     {"metainfo", 10, 10},
};

} // namespace

class LanguageFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void languagesShipped()
    {
        const QStringList expected = {QStringLiteral("ChineseSimplified.ini"), QStringLiteral("ChineseTraditional.ini"),
                                      englishFile,                            QStringLiteral("German.ini"),
                                      QStringLiteral("Japanese.ini"),         QStringLiteral("Korean.ini"),
                                      QStringLiteral("Russian.ini"),          QStringLiteral("Spanish.ini")};
        QCOMPARE(shippedLanguageFiles(), expected);
    }

    // A section English does not have is read by no page: a misspelt name whose texts never show.
    void sectionsAreTheReferenceOnes_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const QString &fileName : shippedLanguageFiles())
            QTest::newRow(qPrintable(fileName)) << fileName;
    }

    void sectionsAreTheReferenceOnes()
    {
        QFETCH(QString, fileName);
        QStringList reference;
        for (const Page &page : pages)
            reference.append(QString::fromLatin1(page.section));
        QSettings file(QDir(i18nDir()).filePath(fileName), QSettings::IniFormat);
        QStringList groups = file.childGroups();
        groups.sort();
        reference.sort();
        QCOMPARE(groups, reference);
    }

    // The pages and notices put numbers and names where "%1" stands, and "&" marks a menu item's key.
    void markersMatchTheReference_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("section");
        for (const QString &fileName : shippedLanguageFiles()) {
            if (fileName == englishFile)
                continue;
            for (const Page &page : pages)
                QTest::addRow("%s %s", qPrintable(fileName), page.section) << fileName << QString::fromLatin1(page.section);
        }
    }

    void markersMatchTheReference()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, section);
        static const QRegularExpression marker(QStringLiteral("%\\d|&&|&(?=\\S)"));
        auto markers = [](const QString &text) {
            QStringList found;
            for (auto it = marker.globalMatch(text); it.hasNext();)
                found.append(it.next().captured());
            found.sort();
            return found;
        };
        const QStringList reference = readSection(englishFile, section);
        const QStringList strings = readSection(fileName, section);
        QCOMPARE(strings.size(), reference.size());
        for (int i = 0; i < reference.size(); ++i) {
            QVERIFY2(markers(strings.at(i)) == markers(reference.at(i)),
                     qPrintable(QStringLiteral("slot %1: '%2' against '%3'").arg(i).arg(strings.at(i), reference.at(i))));
        }
    }

    void sectionHoldsThePageSlots_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("used");
        for (const QString &fileName : shippedLanguageFiles()) {
            for (const Page &page : pages) {
                QTest::addRow("%s %s", qPrintable(fileName), page.section)
                    << fileName << QString::fromLatin1(page.section) << page.count << page.used;
            }
        }
    }

    void sectionHoldsThePageSlots()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, section);
        QFETCH(int, count);
        QFETCH(int, used);

        const QStringList strings = readSection(fileName, section);
        QCOMPARE(strings.size(), count);

        for (int i = 0; i < count; ++i) {
            const QString &text = strings.at(i);
            if (i < used) {
                QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QStringLiteral("slot %1 is empty").arg(i)));
                QVERIFY2(!text.contains(QChar::ReplacementCharacter),
                         qPrintable(QStringLiteral("slot %1 is not valid UTF-8").arg(i)));
            } else {
                QVERIFY2(text.isEmpty(), qPrintable(QStringLiteral("slot %1 is not used by the page: %2").arg(i).arg(text)));
            }
        }

        // An entry past "total" is never read: it means a text was added without counting it.
        QSettings file(QDir(i18nDir()).filePath(fileName), QSettings::IniFormat);
        QCOMPARE(file.status(), QSettings::NoError);
        file.beginGroup(section);
        for (const QString &key : file.childKeys()) {
            if (key == QLatin1String("total"))
                continue;
            bool isNumber = false;
            const int slot = key.toInt(&isNumber);
            QVERIFY2(isNumber && slot >= 0 && slot < count, qPrintable(QStringLiteral("stray key %1").arg(key)));
        }
    }

    // Characters the INI reader treats specially must come back as the texts the pages expect.
    void textsWithIniSyntaxReadBack_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("expected");
        const QString chinese = QStringLiteral("ChineseSimplified.ini");
        QTest::newRow("equals sign") << englishFile << "keyCode" << 42 << "=";
        QTest::newRow("backslash, usage 0x31") << englishFile << "keyCode" << 45 << "\\";
        QTest::newRow("backslash, usage 0x32") << englishFile << "keyCode" << 46 << "\\";
        QTest::newRow("semicolon") << englishFile << "keyCode" << 47 << ";";
        QTest::newRow("quote") << englishFile << "keyCode" << 48 << "'";
        QTest::newRow("comma") << englishFile << "keyCode" << 50 << ",";
        QTest::newRow("right arrow") << englishFile << "keyCode" << 75 << QStringLiteral("\u25ba");
        QTest::newRow("keypad equals") << englishFile << "keyCode" << 99 << "KP=";
        QTest::newRow("trailing space, button panel") << englishFile << "keyMatrix" << 0 << "Key ";
        QTest::newRow("trailing space, dialog") << englishFile << "keyAssigment" << 0 << "Key ";
        QTest::newRow("trailing space after CJK") << chinese << "keyAssigment" << 0 << QStringLiteral("按键 ");
        QTest::newRow("CJK punctuation") << chinese << "main" << 6 << QStringLiteral("是否恢复出厂设置？");
    }

    void textsWithIniSyntaxReadBack()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, section);
        QFETCH(int, slot);
        QFETCH(QString, expected);
        const QStringList strings = readSection(fileName, section);
        QVERIFY(slot < strings.size());
        QCOMPARE(strings.at(slot), expected);
    }

    // Macro files store key names and are encoded through the current language's table, so a key
    // named differently from the built-in table would be sent as code 0 after switching languages.
    void keyNamesMatchTheBuiltInTable_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const QString &fileName : shippedLanguageFiles())
            QTest::newRow(qPrintable(fileName)) << fileName;
    }

    void keyNamesMatchTheBuiltInTable()
    {
        QFETCH(QString, fileName);
        QCOMPARE(readSection(fileName, QStringLiteral("keyCode")), KeyNames::nameList());
    }
};

QTEST_GUILESS_MAIN(LanguageFilesTest)
#include "tst_languagefiles.moc"
