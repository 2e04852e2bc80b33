// SPDX-License-Identifier: GPL-3.0-or-later
#include "buildtool.h"
#include "langtables.h"
#include "systemlanguage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The AppStream metainfo the build writes carries every shipped translation of its name, summary and
// description, and the build stops rather than ship one whose translations are incomplete.
class MetainfoTest : public QObject
{
    Q_OBJECT

private slots:
    // Reads the built metainfo and the English [metainfo] table, then walks every translation slot
    // by slot. Each language must have a text in every slot. For each of its desktop locales, an
    // element tagged with that locale must be present exactly when the text differs from English.
    void builtMetainfoHasEveryTranslation()
    {
        QFile file(QStringLiteral(OSPRA_METAINFO));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(file.readAll());
        const LangTables tables(QStringLiteral(OSPRA_SOURCE_DIR));
        const QStringList english = tables.getLangStrings(QStringLiteral("metainfo"), QStringLiteral("English"));
        // The name, the summary, two paragraphs and the list items, in the template's order.
        const QStringList tags = {"name", "summary", "p", "p", "li", "li", "li", "li", "li", "li"};
        // The English table must hold one text per tag; otherwise slot indexes would pair texts
        // with the wrong element.
        QCOMPARE(english.size(), tags.size());
        int translated = 0;
        for (const SystemLanguage::Translation &translation : SystemLanguage::translations()) {
            const QStringList texts = tables.getLangStrings(QStringLiteral("metainfo"), translation.code);
            for (int slot = 0; slot < tags.size(); ++slot) {
                // value() gives an empty string past the end, so a table shorter than ten texts
                // fails here, with the language code as the message.
                QVERIFY2(!texts.value(slot).isEmpty(), qPrintable(translation.code));
                for (const QString &locale : translation.desktopLocales) {
                    // Builds the element as the build is expected to write it, for example
                    // <summary xml:lang="L">text</summary> for locale L. The text is HTML-escaped
                    // so that characters such as & match their escaped form in the XML.
                    const QString element = QStringLiteral("<%1 xml:lang=\"%2\">%3</%1>").arg(tags.at(slot), locale, texts.value(slot).toHtmlEscaped());
                    // A text that equals English must not be written with a language attribute;
                    // one that differs must appear word for word.
                    QCOMPARE(xml.contains(element), texts.value(slot) != english.value(slot));
                    // The bool adds one per element found, so the total counts the translated
                    // elements actually present.
                    translated += xml.contains(element);
                }
            }
        }
        // Demands more than 63 matched elements, so an empty translation list or an almost empty
        // metainfo cannot pass by matching nothing.
        QVERIFY(translated > 7 * 9);
    }

    // Each row gives the English and German tables as ini text (a [metainfo] section with total=
    // and numbered texts) and the refusal message the tool must print.
    void incompleteTablesStopTheBuild_data()
    {
        QTest::addColumn<QByteArray>("english");
        QTest::addColumn<QByteArray>("german");
        QTest::addColumn<QString>("message");
        const QByteArray english = "[metainfo]\ntotal=2\n0=ospra\n1=Mouse settings\n";
        // German stops after slot 0, so slot 1 of the two the table declares is missing.
        QTest::newRow("a language without a text") << english << QByteArray("[metainfo]\ntotal=2\n0=ospra\n")
                                                    << "German has no text in slot 1";
        // Both tables are complete, but the temporary tree holds no file for another language, so
        // its slot 0 has no text.
        QTest::newRow("a language without a file") << english << QByteArray("[metainfo]\ntotal=2\n0=ospra\n1=Maus\n")
                                                    << "Japanese has no text in slot 0";
        // The template's <summary> reads "Mouse settings" while English slot 1 reads "Mouse
        // setup", so the English table no longer matches the metainfo.
        QTest::newRow("English table and metainfo differ")
            << QByteArray("[metainfo]\ntotal=2\n0=ospra\n1=Mouse setup\n") << QByteArray("[metainfo]\ntotal=2\n0=ospra\n1=Maus\n")
            << "<summary> \"Mouse settings\" is \"Mouse setup\" in slot 1";
        // English declares three texts, but the template has only two elements to translate.
        QTest::newRow("a text the metainfo lacks")
            << QByteArray("[metainfo]\ntotal=3\n0=ospra\n1=Mouse settings\n2=More\n")
            << QByteArray("[metainfo]\ntotal=3\n0=ospra\n1=Maus\n2=Mehr\n") << "2 texts to translate, English.ini's [metainfo] holds 3";
    }

    // Builds a throwaway source tree with only English and German tables and a two-element
    // template. It then runs the metainfo tool on input, tree and output paths and expects it to
    // refuse with the row's message.
    void incompleteTablesStopTheBuild()
    {
        QFETCH(QByteArray, english);
        QFETCH(QByteArray, german);
        QFETCH(QString, message);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("modules/i18n")));
        QVERIFY(BuildTool::writeFile(root.filePath("modules/i18n/English.ini"), english));
        QVERIFY(BuildTool::writeFile(root.filePath("modules/i18n/German.ini"), german));
        const QString in = root.filePath(QStringLiteral("in.xml"));
        // The template's name and summary are the texts that English slots 0 and 1 must equal.
        QVERIFY(BuildTool::writeFile(in, "<component>\n  <name>ospra</name>\n  <summary>Mouse settings</summary>\n</component>\n"));
        const QString out = root.filePath(QStringLiteral("out.xml"));

        BuildTool::expectRefusal(QStringLiteral(OSPRA_METAINFO_TOOL), {in, root.path(), out}, out, message);
    }
};

QTEST_GUILESS_MAIN(MetainfoTest)
#include "tst_metainfo.moc"
