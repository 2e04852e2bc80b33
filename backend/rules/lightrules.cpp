// SPDX-License-Identifier: GPL-3.0-or-later
#include "lightrules.h"

#include <QLoggingCategory>

#include <cmath>


Q_LOGGING_CATEGORY(lcLight, "ospra.lighting")

namespace {

// Ramp steps per hue segment. Six segments cover steps 0 ... 179, and the steps up to kRampSteps
// lie past them.
constexpr int kSegment = 30;
// The last row in brightnessOnChoice's range that starts at row 4.
constexpr int kLastColourful = 10;

// Only the is55328 device has a loop row. For any other device, row 4 falls through to the plain
// switches below.
bool isLoopRow(int row, bool is55328) { return is55328 && row == LightRules::kLoopRow; }

QString hex(int r, int g, int b)
{
    // Each channel is clamped to 0 ... 255 and written as two lower-case hex digits, so 10 becomes
    // "0a" and 300 becomes "ff".
    auto two = [](int v) { return QStringLiteral("%1").arg(qBound(0, v, 255), 2, 16, QLatin1Char('0')); };
    return QLatin1Char('#') + two(r) + two(g) + two(b);
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool valid = false;
};

// "#rrggbb", as the blocks hold their colours.
Rgb parse(const QString &colour)
{
    Rgb c;
    // Any other length or first character returns valid false with all channels 0.
    if (colour.size() != 7 || !colour.startsWith(QLatin1Char('#')))
        return c;
    bool okR = false, okG = false, okB = false;
    c.r = colour.mid(1, 2).toInt(&okR, 16);
    c.g = colour.mid(3, 2).toInt(&okG, 16);
    c.b = colour.mid(5, 2).toInt(&okB, 16);
    c.valid = okR && okG && okB;
    return c;
}

} // namespace

QVariantList LightRules::modeSlots(bool colourful, bool is55328)
{
    // Rows 0 ... 3 use slots 1 ... 4. Colourful devices add 8 ... 14 and the is55328 device adds a
    // last slot 15, so a colourful is55328 device lists 12 slots.
    QVariantList textSlots{1, 2, 3, 4};
    if (colourful) {
        for (int s = 8; s <= 14; ++s)
            textSlots << s;
    }
    if (is55328)
        textSlots << 15;
    return textSlots;
}

bool LightRules::showsSpeed(int row, bool is55328)
{
    // The loop rule comes first: row 4 is not in the switch, so only the loop row shows speed
    // there.
    if (isLoopRow(row, is55328))
        return true;
    switch (row) {
    case 1: case 2: case 5: case 8: case 9: case 10:
        return true;
    default:
        return false;
    }
}

bool LightRules::showsBrightness(int row, bool is55328)
{
    // The loop rule overrides the switch, which would show brightness for row 4.
    if (isLoopRow(row, is55328))
        return false;
    switch (row) {
    case 0: case 4: case 5: case 7: case 8: case 9: case 10:
        return true;
    default:
        return false;
    }
}

int LightRules::speedOnChoice(int row, bool is55328)
{
    // Rows that reset speed return step 0. Row 4 resets it only as the loop row.
    if (isLoopRow(row, is55328))
        return 0;
    switch (row) {
    case 1: case 2: case 5: case 6: case 8: case 9: case 10:
        return 0;
    default:
        return -1;
    }
}

int LightRules::brightnessOnChoice(int row, bool is55328)
{
    if (isLoopRow(row, is55328))
        return -1;
    // Row 3 sets brightness to step 0. Rows 0 and 4 ... kLastColourful set it to step 4, the top
    // step, which stepLabel shows as "100%".
    if (row == 3)
        return 0;
    if (row == 0 || (row >= 4 && row <= kLastColourful))
        return 4;
    return -1;
}

bool LightRules::colourEditable(int row)
{
    return row == 0 || row == 1 || row == 4 || row == 9 || row == 10;
}

bool LightRules::blockVisible(int block, int dpiCount, bool colourful, bool is55328, int row)
{
    // On the is55328 device, block 0 always shows, the last block never shows, and the others show
    // only in the loop row.
    if (is55328 && block >= 1) {
        if (block == kBlocks - 1)
            return false;
        return row == kLoopRow;
    }
    // Block i shows when there are more than i DPI stages, or whenever colourful is set. For
    // example, 3 stages show blocks 0 ... 2.
    return dpiCount > block || colourful;
}

QString LightRules::stepLabel(int step)
{
    // The step is clamped to 0 ... 4 at 25% each, so step 3 gives "75%" and step 9 gives "100%".
    return QString::number(qBound(0, step, 4) * 25) + QLatin1Char('%');
}

QString LightRules::colourAt(double share)
{
    // The step the marker has reached: one it stands exactly on counts even where the share falls a
    // rounding error short of it.
    const int p = int(std::floor(qBound(0.0, share, 1.0) * kRampSteps + 1e-9));
    // The segment index, for example p = 45 gives k = 1.
    const int k = p / kSegment;
    // The position inside the segment, scaled to 0 ... 255 with integer division: p = 45 gives s =
    // 15 * 255 / 30 = 127.
    const int s = (p - kSegment * k) * 255 / kSegment;
    // Each segment ramps one channel: red to yellow, to green, to cyan, to blue, to magenta, and
    // back toward red. So p = 45 gives hex(128, 255, 0), which is "#80ff00".
    switch (k) {
    case 0: return hex(255, s, 0);
    case 1: return hex(255 - s, 255, 0);
    case 2: return hex(0, 255, s);
    case 3: return hex(0, 255 - s, 255);
    case 4: return hex(s, 0, 255);
    case 5: return hex(255, 0, 255 - s);
    // Steps 180 ... 182 give red. Only the last step, reached at share 1, gives white.
    default: return p == kRampSteps ? hex(255, 255, 255) : hex(255, 0, 0);
    }
}

// The ramp step (0 ... kRampSteps) a colour stands at.
static double stepOf(const QString &colour)
{
    const Rgb c = parse(colour);
    if (!c.valid) {
        qCDebug(lcLight) << "not a colour, marker at the left end:" << colour;
        return 0;
    }
    const int r = c.r, g = c.g, b = c.b;
    // d is the width of one segment in steps (183 / 6 = 30.5), and v is one channel unit in steps.
    const double d = LightRules::kRampSteps / 6.0;
    const double v = d / 256;
    // The edge checks run in order, so a colour that fits two edges goes to the first one. Pure
    // red "#ff0000" gives step 0, and yellow "#ffff00" gives 255 * v, about 30.4.
    if (r == 255 && b == 0)
        return v * g;
    if (r == 0 && b == 255)
        return 3 * d + v * (255 - g);
    if (g == 255 && b == 0)
        return d + v * (255 - r);
    if (g == 0 && b == 255)
        return 4 * d + v * r;
    if (r == 0 && g == 255)
        return 2 * d + v * b;
    if (r == 255 && g == 0)
        return 5 * d + v * (255 - b);
    // White fits none of the edges above and takes the last step, which is where colourAt gives
    // white.
    if (r == 255 && g == 255 && b == 255)
        return LightRules::kRampSteps;
    // Any colour off the hue ring, such as grey, stands at step 0.
    return 0;
}

double LightRules::positionOf(const QString &colour)
{
    // For example, "#ffff00" gives about 30.4 / 183, roughly 0.166.
    return stepOf(colour) / kRampSteps;
}

QString LightRules::colourOf(int r, int g, int b)
{
    return hex(r, g, b);
}

QStringList LightRules::defaultColours()
{
    return {QStringLiteral("#ff0000"), QStringLiteral("#00ff00"), QStringLiteral("#0000ff"),
            QStringLiteral("#ff00ff"), QStringLiteral("#00ffff"), QStringLiteral("#ff7f00"),
            QStringLiteral("#6000ff"), QStringLiteral("#ffffff")};
}

QStringList LightRules::blockColours(const QVariantList &values)
{
    QStringList blocks = defaultColours();
    // A short list is only logged; the loop below still reads whatever whole triples it has.
    if (values.size() < 3 * kBlocks)
        qCWarning(lcLight) << "stored colour list has" << values.size()
                           << "values; missing blocks keep their defaults";
    // Only complete triples are read. A list of 10 values fills blocks 0 ... 2 and leaves the
    // others at their defaults.
    for (int i = 0; i < kBlocks && 3 * i + 2 < values.size(); ++i) {
        bool okR = false, okG = false, okB = false;
        const int r = values[3 * i].toInt(&okR);
        const int g = values[3 * i + 1].toInt(&okG);
        const int b = values[3 * i + 2].toInt(&okB);
        if (!(okR && okG && okB)) {
            qCWarning(lcLight) << "stored colour" << i + 1 << "is not numeric; default kept";
            continue;
        }
        // Out-of-range numbers are clamped by hex rather than refused.
        blocks[i] = hex(r, g, b);
    }
    return blocks;
}

QVariantList LightRules::colourValues(const QStringList &blocks, bool is55328, int mode)
{
    QVariantList values;
    const QStringList defaults = defaultColours();
    for (int i = 0; i < kBlocks; ++i) {
        // Blocks past the end of the list take their own defaults.
        Rgb c = parse(i < blocks.size() ? blocks[i].toLower() : defaults[i]);
        // Falling back to the block's default keeps the result at exactly 24 numbers.
        if (!c.valid) {
            qCWarning(lcLight) << "block" << i + 1 << "holds no colour; default used";
            c = parse(defaults[i]);
        }
        values << c.r << c.g << c.b;
    }
    // Values 21 ... 23 are the eighth block's red, green and blue.
    if (is55328 && mode != kLoopRow) {
        for (int i = 21; i < 24; ++i)
            values[i] = 0;
    }
    return values;
}
