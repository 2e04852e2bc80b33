// SPDX-License-Identifier: GPL-3.0-or-later
#include "langtables.h"
#include "storefixture.h"

#include <QTest>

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
        QTest::newRow("gap") << "main" << "Test" << QStringList{"File", "", "Help"} << "";
        QTest::newRow("utf-8") << "profile" << "Test" << QStringList{QString::fromUtf8("配置"), QString::fromUtf8("新建")} << "";
        QTest::newRow("total beyond keys") << "dpiSetting" << "Test" << QStringList{"DPI", "", ""} << "";
        QTest::newRow("no total") << "keyMatrix" << "Test" << QStringList() << "";
        QTest::newRow("huge total") << "huge" << "Test" << (QStringList{"x"} + QStringList(LangTables::kMaxStrings - 1))
                                    << "^language table \"huge\" announces 2000000000 strings - read up to 1024$";
        QTest::newRow("missing section") << "gunControl" << "Test" << QStringList() << "";
        QTest::newRow("missing file") << "main" << "Klingon" << QStringList()
                                      << "^no language file \".*/modules/i18n/Klingon.ini\"$";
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
        if (!warning.isEmpty())
            expectWarning(warning);
        QCOMPARE(LangTables(fx.root()).getLangStrings(section, code), strings);
    }

    void onlyOtherSetsTheStageNotices()
    {
        StoreFixture fx;
        fx.write("modules/i18n/Test.ini", "[Other]\ntotal=8\n0=a\n1=b\n2=c\n3=d\n4=e\n5=f\n6=g\n7=h\n"
                                          "[other]\ntotal=8\n0=s1\n1=s2\n2=s3\n3=s4\n4=s5\n5=s6\n6=s7\n7=s8\n");
        fx.write("modules/i18n/Short.ini", "[other]\ntotal=2\n0=t1\n1=t2\n");
        const LangTables tables(fx.root());
        QCOMPARE(LangTables::stageNotices().at(0), QStringLiteral("DPI Switch to"));
        QCOMPARE(tables.getLangStrings("Other", "Test").size(), 8);
        QCOMPARE(LangTables::stageNotices().at(0), QStringLiteral("DPI Switch to"));
        QCOMPARE(LangTables::stageNotices().at(7), QStringLiteral("DPI Switch to"));
        QCOMPARE(tables.getLangStrings("other", "Test").size(), 8);
        QCOMPARE(LangTables::stageNotices().at(0), QStringLiteral("s1"));
        QCOMPARE(LangTables::stageNotices().at(7), QStringLiteral("s8"));
        // Fewer strings (or none, from a missing file) keep the earlier texts of the later stages.
        QCOMPARE(tables.getLangStrings("other", "Short").size(), 2);
        expectWarning("^no language file \".*/modules/i18n/Missing.ini\"$");
        QCOMPARE(tables.getLangStrings("other", "Missing").size(), 0);
        QCOMPARE(LangTables::stageNotices(), (QStringList{"t1", "t2", "s3", "s4", "s5", "s6", "s7", "s8"}));
    }
};

QTEST_GUILESS_MAIN(LangTablesTest)
#include "tst_langtables.moc"
