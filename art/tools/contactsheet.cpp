// SPDX-License-Identifier: GPL-3.0-or-later
// Review aid: lays every rendered picture out on one sheet (small ones enlarged, over a checkerboard so
// transparency shows) and composes the main window's fixed pictures at their places.
#include <QDirIterator>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <cstdio>

namespace {

struct Tile {
    QString name;
    QImage image;
};

// Fills r with 8-pixel squares of two alternating dark greys. The pattern starts at r's top-left
// corner, so every tile begins with the same shade. The squares on the right and bottom edges are
// clipped to r.
void checker(QPainter &p, const QRect &r)
{
    for (int y = r.top(); y <= r.bottom(); y += 8)
        for (int x = r.left(); x <= r.right(); x += 8)
            p.fillRect(QRect(x, y, 8, 8).intersected(r), ((x - r.left()) / 8 + (y - r.top()) / 8) % 2
                                                                ? QColor(0x2c, 0x2c, 0x2c)
                                                                : QColor(0x38, 0x38, 0x38));
}

// Collects every PNG and ICO under dir and its subfolders, sorted by path. A file holding several
// images, such as an icon's sizes, yields one tile per image. Each tile is named by its path
// relative to dir.
QList<Tile> tiles(const QString &dir)
{
    QList<Tile> out;
    QDirIterator it(dir, {QStringLiteral("*.png"), QStringLiteral("*.ico")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("@2x"))) // the same drawings, only larger
            paths << path;
    }
    paths.sort();
    for (const QString &path : paths) {
        QImageReader reader(path);
        // qMax(1, ...) makes a reader that reports no image count still read once.
        for (int i = 0; i < qMax(1, reader.imageCount()); ++i) {
            reader.jumpToImage(i);
            const QImage image = reader.read();
            // An unreadable image is reported and skipped; the sheet is still built from the rest.
            if (image.isNull()) {
                std::fprintf(stderr, "contactsheet: cannot read %s: %s\n", qPrintable(path),
                             qPrintable(reader.errorString()));
                continue;
            }
            out.append({QDir(dir).relativeFilePath(path), image});
        }
    }
    return out;
}

// Lays tiles out left to right on a 1400-pixel-wide sheet with 10-pixel gaps. Pictures at most 64
// wide are drawn three times larger. Each cell is at least 150 wide, and a row wraps when the next
// cell would pass the right edge. Example: a 32x32 icon becomes 96x96, takes a 150-wide cell and
// makes its row at least 114 high, 18 of them for the label.
QImage sheet(const QList<Tile> &all)
{
    const int width = 1400;
    QList<QRect> places;
    int x = 10, y = 10, rowHeight = 0;
    for (const Tile &t : all) {
        const int scale = t.image.width() <= 64 ? 3 : 1;
        const QSize size = t.image.size() * scale;
        const int cell = qMax(size.width(), 150);
        if (x + cell > width) {
            x = 10;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        places.append(QRect(QPoint(x, y), size));
        x += cell + 10;
        rowHeight = qMax(rowHeight, size.height() + 18);
    }
    // The sheet's height is known only once every place is laid out, so placing comes first and
    // painting second.
    QImage out(width, y + rowHeight + 10, QImage::Format_ARGB32);
    out.fill(QColor(0x20, 0x20, 0x20));
    QPainter p(&out);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    p.setPen(Qt::white);
    for (int i = 0; i < all.size(); ++i) {
        checker(p, places[i]);
        p.drawImage(places[i], all[i].image);
        // The label's baseline sits 14 pixels below the picture, inside the 18 pixels reserved in
        // rowHeight.
        p.drawText(places[i].left(), places[i].bottom() + 14,
                   QStringLiteral("%1 %2x%3").arg(all[i].name).arg(all[i].image.width()).arg(all[i].image.height()));
    }
    return out;
}

// Composes a 1024x640 picture of the main window from fixed files at fixed offsets. The three
// black rectangles are painted last, over anything already there.
QImage window(const QString &dir)
{
    QImage out(1024, 640, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    const auto put = [&](const QString &name, int x, int y) { p.drawImage(x, y, QImage(dir + name)); };
    put(QStringLiteral("/background.png"), 0, 0);
    put(QStringLiteral("/titleBar.png"), 0, 0);
    put(QStringLiteral("/titleLogo.png"), 52, 24);
    put(QStringLiteral("/skin1/index/ask.png"), 920, 16);
    put(QStringLiteral("/skin1/index/minBtn.png"), 952, 16);
    put(QStringLiteral("/skin1/index/closeBtnH.png"), 984, 16);
    const QImage front(dir + QStringLiteral("/skin1/mouse/MouseFront.png"));
    // The mouse picture is centred by its own width; for example, a 400-wide picture lands at x =
    // 312.
    p.drawImage((1024 - front.width()) / 2, 110, front);
    put(QStringLiteral("/skin1/mouse/Mouse0S.png"), 370, 132);
    put(QStringLiteral("/skin1/mouse/Mouse5S.png"), 515, 295);
    p.fillRect(24, 88, 232, 250, Qt::black);
    p.fillRect(768, 56, 232, 256, Qt::black);
    p.fillRect(768, 320, 232, 264, Qt::black);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // The application object comes before anything else, since painting text with QFont needs it.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IMGDIR OUTDIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QList<Tile> all = tiles(dir);
    // With nothing to show, the tool exits with 1 and writes no file.
    if (all.isEmpty()) {
        std::fprintf(stderr, "contactsheet: no pictures under %s\n", argv[1]);
        return 1;
    }
    // Because of ||, the window picture is not written if saving the sheet fails; either failure
    // gives exit code 1, while wrong usage gives 2.
    if (!sheet(all).save(outDir + QStringLiteral("/artwork.png"))
        || !window(dir).save(outDir + QStringLiteral("/window.png"))) {
        std::fprintf(stderr, "contactsheet: cannot write into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
