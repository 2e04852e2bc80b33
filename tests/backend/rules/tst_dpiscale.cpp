#include "dpiscale.h"
#include "reportrates.h"

#include <QTest>

class DpiScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void everyHandlePositionGivesAStepInRange()
    {
        for (int x = DpiScale::kFirstX; x <= DpiScale::kFirstX + DpiScale::kSpan + 1; ++x) {
            const int v = DpiScale::value(x, 200, 6000, 50);
            QVERIFY2(v % 50 == 0 && v >= 200 && v <= 6000, qPrintable(QString::number(x)));
        }
        QCOMPARE(DpiScale::value(3, 200, 6000, 50), 200);
        QCOMPARE(DpiScale::value(161, 200, 6000, 50), 6000);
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
            const int x = int(std::floor(DpiScale::kSpan * DpiScale::ratio(v, minDpi, maxDpi))) + 4;
            QCOMPARE(DpiScale::value(x, minDpi, maxDpi, base), v);
        }
    }

    void outOfRangeInputsStayInRange()
    {
        QCOMPARE(DpiScale::ratio(7000, 200, 6000), 1.0);
        QCOMPARE(DpiScale::ratio(100, 200, 6000), 0.0);
        QCOMPARE(DpiScale::ratio(500, 6000, 6000), 0.0);
        QCOMPARE(DpiScale::value(250, 200, 6000, 50), 6000);
        QCOMPARE(DpiScale::value(3, 230, 6000, 50), 250);
        QCOMPARE(DpiScale::value(161, 200, 6000, 0), 6000);
    }

    void layout_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("1") << 1 << QList<int>{128, 33, 10};
        QTest::newRow("2") << 2 << QList<int>{109, 33, 10};
        QTest::newRow("3") << 3 << QList<int>{90, 33, 12};
        QTest::newRow("4") << 4 << QList<int>{69, 33, 14};
        QTest::newRow("5") << 5 << QList<int>{50, 33, 14};
        QTest::newRow("6") << 6 << QList<int>{46, 27, 10};
        QTest::newRow("7") << 7 << QList<int>{38, 24, 8};
        QTest::newRow("8") << 8 << QList<int>{30, 22, 4};
        QTest::newRow("beyond") << 9 << QList<int>{30, 22, 4};
        QTest::newRow("none") << 0 << QList<int>{30, 22, 4};
    }
    void layout()
    {
        QFETCH(int, stages);
        QFETCH(QList<int>, expected);
        const QVariantMap l = DpiScale::layout(stages);
        QCOMPARE((QList<int>{l.value("offset").toInt(), l.value("sliderSpacing").toInt(),
                             l.value("labelSpacing").toInt()}),
                 expected);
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
