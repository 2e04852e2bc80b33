// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtualfirmware.h"

#include "cipher.h"

namespace {

// Byte i as 0 ... 255, so command codes compare as unsigned values rather than as signed chars.
uchar at(const QByteArray &bytes, int i)
{
    return uchar(bytes.at(i));
}

// The reply to a getter: code, four values, checksum.
QByteArray replyOf(uchar code, std::initializer_list<uchar> values)
{
    // Eight bytes: the code at 0, the values from byte 1 on, zeros after, then seal puts the
    // checksum in byte 7; e.g. replyOf(0x82, {3}) gives 82 03 00 00 00 00 00 and the checksum.
    QByteArray reply(8, '\0');
    reply[0] = char(code);
    int i = 1;
    for (uchar v : values)
        reply[i++] = char(v);
    VirtualFirmware::seal(reply);
    return reply;
}

// Stores a block at a 1-based slot; slots the mouse does not have are ignored, as a mouse would.
void storeAt(QList<QByteArray> &places, int number, const QByteArray &data)
{
    // Slot 0 or above the list size is dropped; e.g. macro 17 with 16 slots changes nothing.
    if (number >= 1 && number <= places.size())
        places[number - 1] = data;
}

// The 553 family keeps one report rate and DPI stage at index 0; codes 0x10 ... 0x13 bring a data
// block, the other setters carry their values in the command block itself.
class Firmware553 final : public FamilyFirmware
{
public:
    QString family() const override { return QStringLiteral("553"); }

protected:
    bool carriesData(uchar code) const override { return code >= 0x10 && code <= 0x13; }

    void apply(const QByteArray &block, const QByteArray &data) override
    {
        // Byte 1 is the first value of most setters and the slot number of the block setters.
        const uchar p1 = at(block, 1);
        switch (at(block, 0)) {
        case 0x01: m_memory.reportRates[0] = p1; break;
        case 0x02: m_memory.current = p1; break;
        case 0x03: m_memory.keyOptions = block.mid(1, 4); break;
        // Unlike 0x03, this takes bytes 2 ... 5 and skips byte 1.
        case 0x04: m_memory.gunData = block.mid(2, 4); break;
        case 0x0B: m_memory.dpiStages[0] = p1; break;
        case 0x0C: m_memory.fixedColour = block.mid(1, 3); break;
        case 0x0D: m_memory.rgbEffect = block.mid(1, 3); break;
        // 0x10 and 0x11 keep byte 1 next to the data that followed the command.
        case 0x10:
            m_memory.stageColourType = p1;
            m_memory.stageColours = data;
            break;
        case 0x11:
            m_memory.dpiStageCount = p1;
            m_memory.dpiCodes = data;
            break;
        case 0x12: storeAt(m_memory.keyMatrices, p1, data); break;
        case 0x13: storeAt(m_memory.macros, p1, data); break;
        // Unknown setters are still echoed by command() but change nothing.
        default: break;
        }
    }

    // Only 0x83 and 0x8B are answered from memory; other getters echo their block, and no data
    // phase follows because command() has cleared input.
    void answer(const QByteArray &block, QByteArray &reply, QByteArray &) override
    {
        const QByteArray &o = m_memory.keyOptions;
        switch (at(block, 0)) {
        // keyOptions starts four bytes long and 0x03 stores four bytes from an eight-byte block,
        // so bytes 0 ... 3 exist.
        case 0x83: reply = replyOf(0x83, {at(o, 0), at(o, 1), at(o, 2), at(o, 3)}); break;
        case 0x8B: reply = replyOf(0x8B, {uchar(m_memory.dpiStages[0])}); break;
        default: reply = block; break;
        }
    }
};

// The 560 family keeps rates and stages per profile 1 ... 4 (byte 1 selects, byte 2 is the value)
// and five 128-byte profile images; only 0x0C, 0x0D and 0x0F bring data.
class Firmware560 final : public FamilyFirmware
{
public:
    QString family() const override { return QStringLiteral("560"); }

protected:
    bool carriesData(uchar code) const override { return code == 0x0C || code == 0x0D || code == 0x0F; }

    void apply(const QByteArray &block, const QByteArray &data) override
    {
        const uchar p1 = at(block, 1);
        const uchar p2 = at(block, 2);
        switch (at(block, 0)) {
        // Replaces the first two key option bytes in place, so the array stays four long.
        case 0x01: m_memory.keyOptions.replace(0, 2, block.mid(1, 2)); break;
        case 0x02: m_memory.current = p1; break;
        case 0x03:
            // Profiles outside 1 ... 4 are ignored; e.g. 03 02 05 sets profile 2's rate, index 1,
            // to 5.
            if (p1 >= 1 && p1 <= 4)
                m_memory.reportRates[p1 - 1] = p2;
            break;
        case 0x04:
            if (p1 >= 1 && p1 <= 4)
                m_memory.dpiStages[p1 - 1] = p2;
            break;
        case 0x0C:
            // Image numbers are 0-based, 0 ... 4; p1 is unsigned, so only the upper bound needs a
            // check.
            if (p1 < m_memory.profiles.size())
                m_memory.profiles[p1] = data;
            break;
        case 0x0D: storeAt(m_memory.keyMatrices, p1, data); break;
        case 0x0F: storeAt(m_memory.macros, p1, data); break;
        default: break;
        }
    }

    void answer(const QByteArray &block, QByteArray &reply, QByteArray &input) override
    {
        const uchar p1 = at(block, 1);
        switch (at(block, 0)) {
        case 0x81: reply = replyOf(0x81, {at(m_memory.keyOptions, 0), at(m_memory.keyOptions, 1)}); break;
        case 0x82: reply = replyOf(0x82, {uchar(m_memory.current)}); break;
        // Replies with the profile asked for and its stage, or stage 0 for a profile outside 1 ...
        // 4.
        case 0x84: {
            const uchar stage = p1 >= 1 && p1 <= 4 ? uchar(m_memory.dpiStages[p1 - 1]) : 0;
            reply = replyOf(0x84, {p1, stage});
            break;
        }
        // Echoes the block and returns the whole image as the data phase, which sendFeature splits
        // into input reports; an unknown image number yields 128 zero bytes.
        case 0x8C:
            reply = block;
            input = p1 < m_memory.profiles.size() ? m_memory.profiles[p1] : QByteArray(128, '\0');
            break;
        default: reply = block; break;
        }
    }
};

// Spaced upper-case hex; e.g. bytes 0x0a 0xff give "0A FF".
QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// True when every byte is zero, and also for an empty array.
bool isBlank(const QByteArray &bytes)
{
    return bytes.count('\0') == bytes.size();
}

} // namespace

// Any name other than "560" gets the 553 firmware, including an empty or unknown one.
std::unique_ptr<FamilyFirmware> FamilyFirmware::forFamily(const QString &family)
{
    if (family == QLatin1String("560"))
        return std::make_unique<Firmware560>();
    return std::make_unique<Firmware553>();
}

// Each command drops a data block still pending, so a setter whose data never fully arrived is
// never applied. Getters (0x80 and up) go to answer(); setters are echoed, then applied at once
// unless their code carries data and byte 2 announces a nonzero length, in which case the block
// waits for data().
void FamilyFirmware::command(const QByteArray &block, QByteArray &reply, QByteArray &input)
{
    m_pendingBlock.clear();
    m_pendingData.clear();
    input.clear();
    const uchar code = at(block, 0);
    if (code >= 0x80) {
        answer(block, reply, input);
        return;
    }
    reply = block;
    // E.g. a 553 block 11 03 0C waits for 12 bytes, while 11 03 00 is applied at once with empty
    // data.
    if (carriesData(code) && at(block, 2) > 0)
        m_pendingBlock = block;
    else
        apply(block, {});
}

// Payload counts only for the exact block still pending; chunks add up until the length in byte 2
// is reached, then just that many bytes are applied. E.g. length 12 arriving in a 16-byte chunk:
// the first chunk completes it and 4 bytes are dropped.
void FamilyFirmware::data(const QByteArray &block, const QByteArray &payload)
{
    if (m_pendingBlock.isEmpty() || block != m_pendingBlock)
        return;
    m_pendingData += payload;
    const int length = at(block, 2);
    if (m_pendingData.size() < length)
        return;
    apply(block, m_pendingData.left(length));
    m_pendingBlock.clear();
    m_pendingData.clear();
}

// Both families share one memory layout, so the family chooses what is shown: the 560 shows two
// key option bytes, four per-profile rates and stages, and the images that are not all zero; the
// 553 shows index 0 and its own fields once set. Empty slots are left out.
QStringList VirtualMouseMemory::describe(const QString &family) const
{
    const bool is560 = family == QLatin1String("560");
    QStringList lines;
    lines << QStringLiteral("key options %1").arg(hexOf(is560 ? keyOptions.left(2) : keyOptions));
    lines << QStringLiteral("current %1 %2").arg(is560 ? QStringLiteral("profile") : QStringLiteral("key matrix")).arg(current);
    if (is560) {
        QStringList rates, stages;
        for (int i = 0; i < 4; ++i) {
            rates << QString::number(reportRates.at(i));
            stages << QString::number(dpiStages.at(i));
        }
        lines << QStringLiteral("report rate per profile %1").arg(rates.join(QLatin1Char(' ')));
        lines << QStringLiteral("DPI stage per profile %1").arg(stages.join(QLatin1Char(' ')));
    } else {
        lines << QStringLiteral("report rate %1").arg(reportRates.at(0));
        lines << QStringLiteral("DPI stage %1").arg(dpiStages.at(0));
    }
    for (int i = 0; i < keyMatrices.size(); ++i) {
        if (!keyMatrices.at(i).isEmpty())
            lines << QStringLiteral("key matrix %1 %2").arg(i + 1).arg(hexOf(keyMatrices.at(i)));
    }
    for (int i = 0; i < macros.size(); ++i) {
        if (!macros.at(i).isEmpty())
            lines << QStringLiteral("macro %1 %2").arg(i + 1).arg(hexOf(macros.at(i)));
    }
    if (is560) {
        for (int i = 0; i < profiles.size(); ++i) {
            if (!isBlank(profiles.at(i)))
                lines << QStringLiteral("profile %1 %2").arg(i).arg(hexOf(profiles.at(i)));
        }
        return lines;
    }
    if (!dpiCodes.isEmpty())
        lines << QStringLiteral("DPI set %1 stages %2").arg(dpiStageCount).arg(hexOf(dpiCodes));
    if (!gunData.isEmpty())
        lines << QStringLiteral("recoil %1").arg(hexOf(gunData));
    if (!fixedColour.isEmpty())
        lines << QStringLiteral("fixed colour %1").arg(hexOf(fixedColour));
    if (!rgbEffect.isEmpty())
        lines << QStringLiteral("lighting effect %1").arg(hexOf(rgbEffect));
    if (!stageColours.isEmpty())
        lines << QStringLiteral("stage colours type %1 %2").arg(stageColourType).arg(hexOf(stageColours));
    return lines;
}
