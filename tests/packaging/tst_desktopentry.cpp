// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoptexts.h"
#include "buildtool.h"
#include "langtables.h"
#include "systemlanguage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The menu entry the build writes carries every shipped translation of its texts, and the build stops
// rather than ship an entry whose translations are incomplete.
class DesktopEntryTest : public QObject
{
    Q_OBJECT

private:
    // A five-entry desktop table whose slots 0 to 3 give Name, GenericName, Comment and Keywords,
    // with the comment set by the caller; an empty one leaves the Comment slot blank.
    static QByteArray desktopTable(const QByteArray &comment)
    {
        return "[desktop]\ntotal=5\n0=ospra\n1=Mouse Configuration\n2=" + comment
               + "\n3=\"mouse;\"\n4=Mouse configuration in the tray\n";
    }

private slots:
    void builtEntryHasEveryTranslation()
    {
        QFile file(QStringLiteral(OSPRA_DESKTOP_ENTRY));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const LangTables tables(QStringLiteral(OSPRA_SOURCE_DIR));
        const QStringList keys = {"Name", "GenericName", "Comment", "Keywords"};
        const QList<SystemLanguage::Translation> translations = SystemLanguage::translations();
        QCOMPARE(translations.size(), 7);
        // Each translation's four texts must appear under every desktop locale it lists, escaped
        // as the build writes them.
        for (const SystemLanguage::Translation &translation : translations) {
            const QStringList texts = tables.getLangStrings(QStringLiteral("desktop"), translation.code);
            QVERIFY(!translation.desktopLocales.isEmpty());
            for (const QString &locale : translation.desktopLocales) {
                for (int slot = 0; slot < keys.size(); ++slot) {
                    // One line per key and locale, in the form Key[locale]=text; an empty text
                    // fails even if such a line is found.
                    const QString line = QStringLiteral("%1[%2]=%3").arg(keys.at(slot), locale, DesktopTexts::escaped(texts.value(slot)));
                    QVERIFY2(!texts.value(slot).isEmpty() && lines.contains(line), qPrintable(line));
                }
            }
        }
    }

    void incompleteTablesStopTheBuild_data()
    {
        QTest::addColumn<QByteArray>("englishComment");
        QTest::addColumn<QByteArray>("germanTable");
        QTest::addColumn<QString>("message");
        // Three ways the tables can be incomplete: German with an empty Comment, Japanese with no
        // file at all, and an English Comment that differs from the entry's "Buttons and more".
        const QByteArray comment = "Buttons and more";
        QTest::newRow("a language without a text") << comment << desktopTable("") << "German has no Comment";
        QTest::newRow("a language without a file") << comment << desktopTable("Tasten") << "Japanese has no Name";
        QTest::newRow("English table and entry differ") << QByteArray("Buttons") << desktopTable("Tasten")
                                                         << "Comment is \"Buttons\" in English.ini";
    }

    void incompleteTablesStopTheBuild()
    {
        QFETCH(QByteArray, englishComment);
        QFETCH(QByteArray, germanTable);
        QFETCH(QString, message);
        QTemporaryDir root;
        // Only English.ini and German.ini are written into this root, so every other language is
        // without a file.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("modules/i18n")));
        QVERIFY(BuildTool::writeFile(root.filePath("modules/i18n/English.ini"), desktopTable(englishComment)));
        QVERIFY(BuildTool::writeFile(root.filePath("modules/i18n/German.ini"), germanTable));
        const QString entry = root.filePath(QStringLiteral("entry.desktop"));
        // The source entry's Comment matches the English table in the first two rows.
        QVERIFY(BuildTool::writeFile(entry, "[Desktop Entry]\nType=Application\nName=ospra\nComment=Buttons and more\n"));
        const QString out = root.filePath(QStringLiteral("out.desktop"));

        // The tool takes the entry, the data root and the output path, and must exit 1 with the
        // message without writing the output.
        BuildTool::expectRefusal(QStringLiteral(OSPRA_DESKTOP_ENTRY_TOOL), {entry, root.path(), out}, out, message);
    }
};

QTEST_GUILESS_MAIN(DesktopEntryTest)
#include "tst_desktopentry.moc"
