// SPDX-License-Identifier: GPL-3.0-or-later
// Packs square PNGs into one Windows icon file, each as a 32-bit image with alpha and the 1-bit mask that
// older readers use for transparency. Used at build time for the tray icon.
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdio>

namespace {

void put16(QByteArray &out, quint16 v)
{
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&v), 2);
}

void put32(QByteArray &out, quint32 v)
{
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&v), 4);
}

// The icon entry body: a bitmap header with doubled height (image plus mask), bottom-up BGRA rows, then the
// mask rows padded to 32 bits, bit set where the pixel is fully transparent.
QByteArray iconBody(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(h * 2));
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, quint32(w * h * 4 + maskStride * h));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            put32(out, row[x]); // 0xAARRGGBB stored little-endian is B, G, R, A
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray mask(maskStride, '\0');
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(mask);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.ico IN.png...\n", argv[0]);
        return 2;
    }
    QList<QByteArray> bodies;
    QList<QSize> sizes;
    for (int i = 2; i < argc; ++i) {
        const QImage image(QString::fromLocal8Bit(argv[i]));
        if (image.isNull() || image.width() > 256 || image.height() > 256) {
            std::fprintf(stderr, "mkico: %s is not a PNG of at most 256 x 256 pixels\n", argv[i]);
            return 1;
        }
        bodies << iconBody(image);
        sizes << image.size();
    }
    QByteArray ico;
    put16(ico, 0);
    put16(ico, 1);
    put16(ico, quint16(bodies.size()));
    quint32 offset = quint32(6 + 16 * bodies.size());
    for (int i = 0; i < bodies.size(); ++i) {
        ico.append(char(sizes[i].width() & 0xff)); // 256 is written as 0
        ico.append(char(sizes[i].height() & 0xff));
        ico.append('\0');
        ico.append('\0');
        put16(ico, 1);
        put16(ico, 32);
        put32(ico, quint32(bodies[i].size()));
        put32(ico, offset);
        offset += quint32(bodies[i].size());
    }
    for (const QByteArray &body : bodies)
        ico.append(body);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.flush()) {
        std::fprintf(stderr, "mkico: cannot write %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
