// SPDX-License-Identifier: GPL-3.0-or-later
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QTest>

// The rendered pictures as the pages load them: names, sizes, the states of one picture, the button overlays
// against the front view, the colour bar against the lighting ramp, and the tray icon file.
namespace {

const QString kImg = QStringLiteral(OSPRA_IMG_DIR "/");

QImage load(const QString &path)
{
    return QImage(kImg + path).convertToFormat(QImage::Format_ARGB32);
}

bool isAccent(QRgb p)
{
    return qAlpha(p) > 200 && qRed(p) > 150 && qGreen(p) < 140 && qBlue(p) < 90;
}

int count(const QImage &image, bool (*pred)(QRgb))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += pred(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool isOpaque(QRgb p)
{
    return qAlpha(p) == 255;
}

// Where the mouse page puts each button's picture, in window pixels.
const QPoint kButtonAt[8] = {{370, 132}, {562, 132}, {512, 104}, {368, 316},
                             {368, 374}, {515, 295}, {515, 335}, {368, 229}};

// Colour of position p of the lighting panel's colour bar.
QRgb rampColour(int p)
{
    const int k = p / 30;
    const int s = (p - 30 * k) * 255 / 30;
    switch (k) {
    case 0: return qRgb(255, s, 0);
    case 1: return qRgb(255 - s, 255, 0);
    case 2: return qRgb(0, 255, s);
    case 3: return qRgb(0, 255 - s, 255);
    case 4: return qRgb(s, 0, 255);
    case 5: return qRgb(255, 0, 255 - s);
    default: return p > 182 ? qRgb(255, 255, 255) : qRgb(255, 0, 0);
    }
}

} // namespace

class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void picturesHaveTheirSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // the frame and the title bar are 9-slice sources the window draws at 1024 x 640 and 1024 x 72
        QTest::newRow("background") << "background.png" << QSize(296, 96);
        QTest::newRow("title bar") << "titleBar.png" << QSize(448, 72);
        QTest::newRow("title logo") << "titleLogo.png" << QSize(224, 40);
        // three of them with two 16 px gaps end at the right column's edge, 80 px from (920, 16)
        for (const char *name : {"ask", "askH", "minBtn", "minBtnH", "closeBtn", "closeBtnH", "sureBtn"})
            QTest::newRow(name) << QStringLiteral("skin1/index/%1.png").arg(name) << QSize(16, 16);
        QTest::newRow("powerOn") << "skin1/index/powerOn.png" << QSize(360, 180);
        QTest::newRow("back") << "skin1/index/back.png" << QSize(16, 16);
        QTest::newRow("backH") << "skin1/index/backH.png" << QSize(16, 16);
        QTest::newRow("dropBtn") << "skin1/index/dropBtn.png" << QSize(12, 8);
        QTest::newRow("dropBtnU") << "skin1/index/dropBtnU.png" << QSize(12, 8);
        QTest::newRow("slide") << "skin1/index/slide.png" << QSize(12, 12);
        QTest::newRow("checkBtn") << "skin1/index/checkBtn.png" << QSize(12, 12);
        QTest::newRow("MouseFront") << "skin1/mouse/MouseFront.png" << QSize(360, 448);
        QTest::newRow("colorBar") << "skin1/lightControl/colorBar.png" << QSize(185, 24);
        QTest::newRow("speedScale") << "skin1/lightControl/speedScale.png" << QSize(96, 8);
        for (const char *name : {"macroKeyDelay", "macroKeyPress", "macroKeyRelease", "macroMousePress",
                                 "macroMouseRelease"})
            QTest::newRow(name) << QStringLiteral("skin1/macros/%1.png").arg(name) << QSize(18, 18);
        for (const char *name : {"M416", "AKM", "M16A4", "SCAR-L", "Thomson", "UNP9"})
            QTest::newRow(name) << QStringLiteral("skin1/gun/%1.png").arg(name) << QSize(154, 49);
        QTest::newRow("target") << "skin1/gun/target.png" << QSize(190, 190);
    }

    // Each picture comes with a twice as large name@2x.png for high-density screens.
    void picturesHaveTheirSizes()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image = load(path);
        QVERIFY2(!image.isNull(), qPrintable(kImg + path));
        QCOMPARE(image.size(), size);
        QVERIFY2(count(image, isOpaque) > 0, "nothing drawn");
        const QImage dense = load(QString(path).replace(QLatin1String(".png"), QLatin1String("@2x.png")));
        QVERIFY2(!dense.isNull(), "no @2x form");
        QCOMPARE(dense.size(), size * 2);
    }

    void backdropStaysSmall_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << QString() << 1;
        QTest::newRow("2x") << QStringLiteral("@2x") << 2;
    }

    // The tray-resident program keeps every shown picture decoded at 4 bytes a pixel; the backdrop's
    // pictures must not grow back to window size.
    void backdropStaysSmall()
    {
        QFETCH(QString, suffix);
        QFETCH(int, scale);
        qsizetype decoded = 0;
        for (const char *name : {"background", "titleBar", "titleLogo"}) {
            const QImage image = load(QStringLiteral("%1%2.png").arg(QLatin1String(name), suffix));
            QVERIFY2(!image.isNull(), name);
            decoded += image.sizeInBytes();
        }
        QVERIFY2(decoded <= 300 * 1024 * scale * scale, qPrintable(QString::number(decoded)));
    }

    void litFormsShowTheAccent_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("lit");
        for (const char *name : {"ask", "minBtn", "closeBtn", "back"})
            QTest::newRow(name) << QStringLiteral("skin1/index/%1.png").arg(name)
                                << QStringLiteral("skin1/index/%1H.png").arg(name);
        QTest::newRow("dropBtn") << "skin1/index/dropBtn.png" << "skin1/index/dropBtnU.png";
        for (int i = 0; i < 8; ++i)
            QTest::addRow("Mouse%d", i) << QStringLiteral("skin1/mouse/Mouse%1.png").arg(i)
                                        << QStringLiteral("skin1/mouse/Mouse%1S.png").arg(i);
    }

    // The pointer-over and highlighted forms are the normal drawing lit in orange, same size and place.
    void litFormsShowTheAccent()
    {
        QFETCH(QString, normal);
        QFETCH(QString, lit);
        const QImage a = load(normal);
        const QImage b = load(lit);
        QVERIFY(!a.isNull() && !b.isNull());
        QCOMPARE(b.size(), a.size());
        QVERIFY2(count(a, isOpaque) > 0, "normal form is empty");
        QCOMPARE(count(a, isAccent), 0);
        QVERIFY2(count(b, isAccent) * 10 > count(a, isOpaque), "lit form is not lit");
    }

    void overlaysLieOnTheirButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("scale");
        for (int i = 0; i < 8; ++i) {
            QTest::addRow("Mouse%d", i) << i << QString() << 1;
            QTest::addRow("Mouse%d@2x", i) << i << QStringLiteral("@2x") << 2;
        }
    }

    // The front view already shows every button, so a normal overlay placed where the page puts it must
    // repeat the pixels under it; an overlay cut at the wrong place would not.
    void overlaysLieOnTheirButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, suffix);
        QFETCH(int, scale);
        const QImage front = load(QStringLiteral("skin1/mouse/MouseFront%1.png").arg(suffix));
        const QImage overlay = load(QStringLiteral("skin1/mouse/Mouse%1%2.png").arg(button).arg(suffix));
        QVERIFY(!front.isNull() && !overlay.isNull());
        const QPoint frontAt((1024 - front.width() / scale) / 2, 110);
        const QPoint offset = (kButtonAt[button] - frontAt) * scale;
        const QRect window(0, 0, 1024, 640);
        QVERIFY(window.contains(QRect(kButtonAt[button], overlay.size() / scale)));
        int compared = 0;
        for (int y = 0; y < overlay.height(); ++y) {
            for (int x = 0; x < overlay.width(); ++x) {
                const QRgb o = overlay.pixel(x, y);
                if (!isOpaque(o))
                    continue;
                const QPoint f = QPoint(x, y) + offset;
                QVERIFY2(front.rect().contains(f), "button outside the front view");
                const QRgb u = front.pixel(f);
                QVERIFY2(qAbs(qRed(o) - qRed(u)) <= 3 && qAbs(qGreen(o) - qGreen(u)) <= 3
                             && qAbs(qBlue(o) - qBlue(u)) <= 3,
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                ++compared;
            }
        }
        QVERIFY(compared > 100 * scale * scale);
    }

    void colorBarFollowsTheLightingRamp_data()
    {
        QTest::addColumn<int>("p");
        for (int p : {0, 1, 15, 29, 30, 44, 60, 75, 90, 105, 120, 135, 150, 170, 179, 180, 182, 183, 184})
            QTest::addRow("p=%d", p) << p;
    }

    // The panel turns the marker's position into the colour it sends; the bar must show that colour there.
    void colorBarFollowsTheLightingRamp()
    {
        QFETCH(int, p);
        const QImage bar = load(QStringLiteral("skin1/lightControl/colorBar.png"));
        QVERIFY(!bar.isNull());
        const QRgb shown = bar.pixel(p, bar.height() / 2);
        const QRgb wanted = rampColour(p);
        QVERIFY2(qAbs(qRed(shown) - qRed(wanted)) <= 4 && qAbs(qGreen(shown) - qGreen(wanted)) <= 4
                     && qAbs(qBlue(shown) - qBlue(wanted)) <= 4,
                 qPrintable(QStringLiteral("shown %1, wanted %2").arg(QColor(shown).name(), QColor(wanted).name())));
    }

    void trayIconHoldsItsSizes()
    {
        QImageReader reader(kImg + QStringLiteral("logo.ico"));
        QCOMPARE(reader.format(), QByteArray("ico"));
        const int sides[] = {16, 24, 32, 48, 64};
        QCOMPARE(reader.imageCount(), 5);
        for (int i = 0; i < 5; ++i) {
            const int side = sides[i];
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.size(), QSize(side, side));
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY(isAccent(image.pixel(side * 14 / 48, side * 14 / 48))); // the shield left of the head
        }
    }
};

QTEST_GUILESS_MAIN(TestArtwork)
#include "tst_artwork.moc"
