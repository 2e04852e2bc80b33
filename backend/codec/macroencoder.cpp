// SPDX-License-Identifier: GPL-3.0-or-later
#include "macroencoder.h"

#include "keynametable.h"

namespace MacroEncoder {

namespace {

struct Event
{
    int type = Delay;
    QString info;
};

Event parse(const QString &stored)
{
    const int comma = stored.indexOf(QLatin1Char(','));
    Event e;
    e.type = stored.left(comma).toInt();
    e.info = comma < 0 ? QString() : stored.mid(comma + 1);
    return e;
}

bool isRelease(int type)
{
    return type == KeyRelease || type == ButtonRelease;
}

// Appends the time byte of the pause that closes a pair (key byte already written), and the
// long-delay extension when the pause needs one. Units are 10 ms.
void closePair(QVariantList &out, int keyIndex, qint64 units, bool release)
{
    const int flag = release ? 0x80 : 0x00;
    if (units < kShortUnitsLimit) {
        // A time of 0 would announce a long-delay extension, so no pause is written as 10 ms.
        out[keyIndex - 1] = flag | int(qMax<qint64>(units, 1));
        return;
    }
    out[keyIndex - 1] = flag;
    qint64 count = units;
    if (units < 100000) {
        out << 0 << 1;
        count = units / 2;
    } else if (units < 300000) {
        out << 0 << 2;
        count = units / 5;
    } else if (units < 600000) {
        out << 0 << 3;
        count = units / 10;
    }
    count = qMin<qint64>(count, 0xFFFF);
    out << int(count >> 8) << int(count & 0xFF);
}

} // namespace

QVariantList encode(const QStringList &events, int repeatCount, const KeyNameTable &names)
{
    QVariantList out{(repeatCount >> 8) & 0xFF, repeatCount & 0xFF};
    int keyIndex = -1;  // position of the open pair's key byte
    bool openRelease = false;
    qint64 pauseMs = 0;
    for (const QString &stored : events) {
        const Event e = parse(stored);
        if (e.type == Delay) {
            if (keyIndex >= 0)
                pauseMs += qMax(0, e.info.toInt());
            continue;
        }
        if (keyIndex >= 0)
            closePair(out, keyIndex, pauseMs / 10, openRelease);
        out << 0 << names.usageOf(e.info);
        keyIndex = out.size() - 1;
        openRelease = isRelease(e.type);
        pauseMs = 0;
    }
    if (keyIndex < 0)
        return out;
    out[keyIndex - 1] = (openRelease ? 0x80 : 0x00) | 1;
    out << 0 << 0;
    return out;
}

int encodedLength(const QStringList &events)
{
    // Lengths do not depend on the names, only on the events and pauses.
    const KeyNameTable names;
    return int(encode(events, 1, names).size());
}

std::optional<std::array<uchar, kBlockSize>> deviceBlock(const QVariantList &byteList)
{
    if (byteList.size() > kBlockSize)
        return std::nullopt;
    std::array<uchar, kBlockSize> block{};
    for (int i = 0; i < byteList.size(); ++i)
        block[size_t(i)] = uchar(byteList.at(i).toInt());
    return block;
}

} // namespace MacroEncoder
