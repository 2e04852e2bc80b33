// SPDX-License-Identifier: GPL-3.0-or-later
#include "dpiscale.h"
#include "reportrates.h"

#include <QTest>

#include <cmath>

namespace {
// The panel's sliders: handles from pixel 3 over a travel of 158 pixels.
constexpr int kFirstX = 3;
constexpr int kSpan = 158;

double shareOf(int x, int span = kSpan) { return double(x - kFirstX) / span; }
} // namespace

class DpiScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void everyHandlePositionGivesAStepInRange()
    {
        for (int x = kFirstX; x <= kFirstX + kSpan + 1; ++x) {
            const int v = DpiScale::value(shareOf(x), 200, 6000, 50);
            QVERIFY2(v % 50 == 0 && v >= 200 && v <= 6000, qPrintable(QString::number(x)));
        }
        QCOMPARE(DpiScale::value(0, 200, 6000, 50), 200);
        QCOMPARE(DpiScale::value(1, 200, 6000, 50), 6000);
    }

    // A handle on pixel x of a slider gives the step the pixel reaches in exact arithmetic,
    // floor(((x - 3) * range / span + min) / base) * base, also where the pixel stands exactly on a
    // step and the share comes a rounding error short of it.
    void handlePixelsGiveTheirExactStep_data()
    {
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("minDpi");
        QTest::addColumn<int>("maxDpi");
        QTest::addColumn<int>("base");
        QTest::newRow("panel, 200-6000 by 50") << kSpan << 200 << 6000 << 50;
        QTest::newRow("panel, 100-23800 by 50") << kSpan << 100 << 23800 << 50;
        QTest::newRow("panel, 50-11900 by 10") << kSpan << 50 << 11900 << 10;
        QTest::newRow("wider, 100-16000 by 10") << 300 << 100 << 16000 << 10;
        QTest::newRow("narrow, 200-6000 by 50") << 49 << 200 << 6000 << 50;
    }
    void handlePixelsGiveTheirExactStep()
    {
        QFETCH(int, span);
        QFETCH(int, minDpi);
        QFETCH(int, maxDpi);
        QFETCH(int, base);
        for (int x = kFirstX; x <= kFirstX + span; ++x) {
            const long long scaled = (long long)(x - kFirstX) * (maxDpi - minDpi) + (long long)minDpi * span;
            const int exact = int(scaled / ((long long)base * span)) * base;
            QCOMPARE(DpiScale::value(shareOf(x, span), minDpi, maxDpi, base), exact);
        }
    }

    // A slider placed at a stored value reads that value back wherever a pixel spans less than a
    // step: the handle lands at
    // floor(158 * ratio) + 4.
    void storedValuesComeBackUnchanged_data()
    {
        QTest::addColumn<int>("minDpi");
        QTest::addColumn<int>("maxDpi");
        QTest::addColumn<int>("base");
        QTest::newRow("200-6000 by 50") << 200 << 6000 << 50;
        QTest::newRow("100-12000 by 100") << 100 << 12000 << 100;
        QTest::newRow("400-3200 by 100") << 400 << 3200 << 100;
    }
    void storedValuesComeBackUnchanged()
    {
        QFETCH(int, minDpi);
        QFETCH(int, maxDpi);
        QFETCH(int, base);
        for (int v = minDpi; v <= maxDpi; v += base) {
            const int x = int(std::floor(kSpan * DpiScale::ratio(v, minDpi, maxDpi))) + 4;
            QCOMPARE(DpiScale::value(shareOf(x), minDpi, maxDpi, base), v);
        }
    }

    void outOfRangeInputsStayInRange()
    {
        QCOMPARE(DpiScale::ratio(7000, 200, 6000), 1.0);
        QCOMPARE(DpiScale::ratio(100, 200, 6000), 0.0);
        QCOMPARE(DpiScale::ratio(500, 6000, 6000), 0.0);
        QCOMPARE(DpiScale::value(shareOf(250), 200, 6000, 50), 6000);
        QCOMPARE(DpiScale::value(0, 230, 6000, 50), 250);
        QCOMPARE(DpiScale::value(1, 200, 6000, 0), 6000);
    }

    void reportRateIntervals()
    {
        QCOMPARE(ReportRates::rows(), (QStringList{"125Hz", "250Hz", "500Hz", "1000Hz"}));
        const QList<int> expected{1, 8, 4, 2, 1, 1};
        for (int index = -1; index <= 4; ++index)
            QCOMPARE(ReportRates::interval(index), expected.at(index + 1));
    }
};

QTEST_GUILESS_MAIN(DpiScaleTest)
#include "tst_dpiscale.moc"
