// SPDX-License-Identifier: GPL-3.0-or-later
#include "fontfallback.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

// Checks that installFontFallback makes the pages' CJK family resolve to a Noto Sans CJK font and
// leaves other families as they are.
class TestFontFallback : public QObject
{
    Q_OBJECT

private slots:
    // Installed once before any test function, so every QFont resolved below sees the mapping.
    void initTestCase() { installFontFallback(); }

    void pageFontRendersChineseAndLatin_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("name the pages use") << QStringLiteral("微软雅黑");
        QTest::newRow("English name") << QStringLiteral("Microsoft YaHei");
    }

    // Without the mapping the page font resolves to the desktop's default sans, which has no CJK glyphs.
    void pageFontRendersChineseAndLatin()
    {
        QFETCH(QString, family);
        QFont font(family);
        font.setPixelSize(12);
        const QFontInfo info(font);
        // QFontInfo reports the family actually matched. The prefix accepts any Noto Sans CJK
        // variant.
        QVERIFY2(info.family().startsWith(QLatin1String("Noto Sans CJK")), qPrintable(info.family()));
        const QFontMetrics metrics(font);
        // Four Han characters plus Latin letters and a digit: the matched font itself must hold
        // glyphs for both scripts.
        for (const char32_t ch : {U'设', U'置', U'鼠', U'标', U'A', U'z', U'0'})
            QVERIFY2(metrics.inFontUcs4(ch), qPrintable(QString::number(ch, 16)));
    }

    void otherFamiliesAreLeftAlone()
    {
        const QFontInfo info(QFont(QStringLiteral("DejaVu Sans")));
        QCOMPARE(info.family(), QStringLiteral("DejaVu Sans"));
    }
};

// QTEST_MAIN rather than the GUI-less form, since font matching here runs under a QGuiApplication.
QTEST_MAIN(TestFontFallback)
#include "tst_fontfallback.moc"
