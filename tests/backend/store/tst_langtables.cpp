// SPDX-License-Identifier: GPL-3.0-or-later
#include "langtables.h"
#include "storefixture.h"

#include <QTest>

// Reads language tables through LangTables from one fixture file, one row per way a section's
// "total" and numbered keys turn into the returned list.
class LangTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void sectionsReadInSlotOrder_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("strings");
        QTest::addColumn<QString>("warning");  // a pattern, if the reading is to warn
        // The main section announces total=3 but has only keys 0 and 2, so slot 1 comes back as an
        // empty string: the list's length follows "total", not the keys present.
        QTest::newRow("gap") << "main" << "Test" << QStringList{"File", "", "Help"} << "";
        QTest::newRow("utf-8") << "profile" << "Test" << QStringList{QString::fromUtf8("配置"), QString::fromUtf8("新建")} << "";
        // Only key 0 exists under total=3, so the list is padded with two empty strings.
        QTest::newRow("total beyond keys") << "dpiSetting" << "Test" << QStringList{"DPI", "", ""} << "";
        // Without a "total" key the section reads as empty, even though key 0 is there.
        QTest::newRow("no total") << "keyMatrix" << "Test" << QStringList() << "";
        // An announced total of 2000000000 is capped at LangTables::kMaxStrings, so the result is
        // "x" followed by kMaxStrings - 1 empty strings, and a warning is logged.
        QTest::newRow("huge total") << "huge" << "Test" << (QStringList{"x"} + QStringList(LangTables::kMaxStrings - 1))
                                    << "^language table \"huge\" announces 2000000000 strings - read up to 1024$";
        QTest::newRow("missing section") << "gunControl" << "Test" << QStringList() << "";
        QTest::newRow("missing file") << "main" << "Klingon" << QStringList()
                                      << "^no language file \".*/modules/i18n/Klingon.ini\"$";
        // A code holding a path is refused by its leading dot and yields an empty list.
        QTest::newRow("code leaving the folder") << "main" << "../i18n/Test" << QStringList()
                                                 << "^language code refused: \"the name starts with a dot\" \"../i18n/Test\"$";
    }
    void sectionsReadInSlotOrder()
    {
        QFETCH(QString, section);
        QFETCH(QString, code);
        QFETCH(QStringList, strings);
        QFETCH(QString, warning);
        StoreFixture fx;
        fx.write("modules/i18n/Test.ini", "[main]\ntotal=3\n0=File\n2=Help\n"
                                          "[profile]\ntotal=2\n0=配置\n1=新建\n"
                                          "[dpiSetting]\ntotal=3\n0=DPI\n"
                                          "[keyMatrix]\n0=Key\n"
                                          "[huge]\ntotal=2000000000\n0=x\n");
        // An empty warning column means the read must finish without the warning being expected.
        if (!warning.isEmpty())
            expectWarning(warning);
        QCOMPARE(LangTables(fx.root()).getLangStrings(section, code), strings);
    }
};

QTEST_GUILESS_MAIN(LangTablesTest)
#include "tst_langtables.moc"
