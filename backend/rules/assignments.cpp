// SPDX-License-Identifier: GPL-3.0-or-later
#include "assignments.h"

#include "keynames.h"

#include <array>

namespace {

// One selectable function: the four values an entry holds and the slot of its label.
struct Choice
{
    std::array<int, 4> code;
    int slot;  // of the text in the dialog's language table
};

// Slots of the dialog's language table the labels come from.
enum Slot {
    // Members count up from their start, so MiddleKey is 3 and DoubleFire 7, matching texts():
    // index 2 is "Left Key" and index 7 is "Double Fire".
    LeftKey = 2, MiddleKey, RightKey, ForwardKey, BackKey, DoubleFire,
    DpiPlus = 22, DpiMinus, DpiLoop,
    // Each group's members are first + n; Shortcut0 + 9 is 51, which is "Select All" in texts().
    Media0 = 27, Windows0 = 35, Shortcut0 = 42,
    OneGun = 53, TwoGun, ThreeGun, SniperKey,
};

// Of these, only DoubleFire has a nonzero second value, which keeps it out of mouseLabel's loop.
const std::array<Choice, 6> kMouse{{
    {{0x00, 0x00, 0xF0, 0x00}, LeftKey},
    {{0x00, 0x00, 0xF2, 0x00}, MiddleKey},
    {{0x00, 0x00, 0xF1, 0x00}, RightKey},
    {{0x00, 0x00, 0xF4, 0x00}, ForwardKey},
    {{0x00, 0x00, 0xF3, 0x00}, BackKey},
    {{0x00, 0xF0, 0x1E, 0x02}, DoubleFire},
}};

// Told apart by the third value alone; SniperKey's text sits after the gun texts, but its entry
// shares this list's first value.
const std::array<Choice, 4> kDpi{{
    {{0x05, 0, 1, 0}, DpiPlus},
    {{0x05, 0, 2, 0}, DpiMinus},
    {{0x05, 0, 3, 0}, DpiLoop},
    {{0x05, 0, 4, 0}, SniperKey},
}};

const std::array<Choice, 3> kGun{{
    {{0x08, 0, 1, 0}, OneGun},
    {{0x08, 0, 2, 0}, TwoGun},
    {{0x08, 0, 3, 0}, ThreeGun},
}};

// The media, Windows and shortcut tables are matched on their third and fourth values; label()
// picks the table by the first.
const std::array<Choice, 8> kMedia{{
    {{0x03, 0, 0x83, 0x01}, Media0},     {{0x03, 0, 0xB5, 0x00}, Media0 + 1},
    {{0x03, 0, 0xB6, 0x00}, Media0 + 2}, {{0x03, 0, 0xB7, 0x00}, Media0 + 3},
    {{0x03, 0, 0xE2, 0x00}, Media0 + 4}, {{0x03, 0, 0xCD, 0x00}, Media0 + 5},
    {{0x03, 0, 0xE9, 0x00}, Media0 + 6}, {{0x03, 0, 0xEA, 0x00}, Media0 + 7},
}};

const std::array<Choice, 7> kWindows{{
    {{0x06, 0x00, 0x94, 0x01}, Windows0},     {{0x06, 0x00, 0x23, 0x02}, Windows0 + 1},
    {{0x06, 0x00, 0x21, 0x02}, Windows0 + 2}, {{0x06, 0x04, 0x2C, 0x1B}, Windows0 + 3},
    {{0x06, 0x04, 0x2C, 0x11}, Windows0 + 4}, {{0x06, 0x00, 0xE3, 0x07}, Windows0 + 5},
    {{0x06, 0x00, 0xE3, 0x15}, Windows0 + 6},
}};

const std::array<Choice, 10> kShortcut{{
    {{0x07, 0, 0xE0, 0x11}, Shortcut0},     {{0x07, 0, 0xE0, 0x1B}, Shortcut0 + 1},
    {{0x07, 0, 0xE0, 0x06}, Shortcut0 + 2}, {{0x07, 0, 0xE0, 0x19}, Shortcut0 + 3},
    {{0x07, 0, 0xE0, 0x16}, Shortcut0 + 4}, {{0x07, 0, 0xE0, 0x13}, Shortcut0 + 5},
    {{0x07, 0, 0xE0, 0x09}, Shortcut0 + 6}, {{0x07, 0, 0xE0, 0x1C}, Shortcut0 + 7},
    {{0x07, 0, 0xE0, 0x1D}, Shortcut0 + 8}, {{0x07, 0, 0xE0, 0x04}, Shortcut0 + 9},
}};

// fireKey and rateText bound rates to kMinRate ... kMaxRate; kDefaultRate stands in for an
// unreadable rate text.
constexpr int kDefaultRate = 10;
constexpr int kMinRate = 4;
constexpr int kMaxRate = 80;
constexpr int kDefaultGunPeriod = 10;

QVariantList entryList(const std::array<int, 4> &code)
{
    return {code[0], code[1], code[2], code[3]};
}

template <size_t N>
QVariantList choiceList(const std::array<Choice, N> &choices)
{
    QVariantList list;
    for (const Choice &c : choices)
        list << QVariantMap{{QStringLiteral("code"), entryList(c.code)}, {QStringLiteral("slot"), c.slot}};
    return list;
}

// Values are kept in their low 8 bits, as the device takes them.
int valueAt(const QVariantList &entry, int i)
{
    // An index past the end gives 0; the mask keeps the low byte, so 0x1F0 reads as 0xF0 and -1 as
    // 0xFF.
    return i < entry.size() ? entry.at(i).toInt() & 0xFF : 0;
}

QString text(const QStringList &texts, int slot)
{
    // A slot past the table's end gives an empty text, so a short language table leaves labels
    // blank.
    return texts.value(slot);
}

QString keyName(const QStringList &keyNames, int usage)
{
    const QVariantList usages = KeyNames::usageList();
    // Key names are matched by position with KeyNames' usage list; a usage the list lacks gives an
    // empty name.
    const int position = usages.indexOf(usage);
    return position < 0 ? QString() : keyNames.value(position);
}

// Media, Windows and shortcut entries are told apart by their last two values only.
template <size_t N>
QString tableLabel(const std::array<Choice, N> &choices, int c2, int c3, const QStringList &texts)
{
    for (const Choice &c : choices) {
        if (c.code[2] == c2 && c.code[3] == c3)
            return text(texts, c.slot);
    }
    return QString();
}

QString mouseLabel(int c2, const QStringList &texts)
{
    for (const Choice &c : kMouse) {
        // Only c2 is compared, each row's own second value being 0; any c2 outside the five single
        // buttons, whatever c1 is, labels as Double Fire.
        if (c.code[1] == 0 && c.code[2] == c2)
            return text(texts, c.slot);
    }
    return text(texts, DoubleFire);
}

template <size_t N>
QString indexedLabel(const std::array<Choice, N> &choices, int c2, const QStringList &texts)
{
    for (const Choice &c : choices) {
        if (c.code[2] == c2)
            return text(texts, c.slot);
    }
    return QString();
}

QString comboLabel(int bits, int first, int second, const QStringList &keyNames)
{
    QStringList names;
    // Each set bit b adds the name of usage 0xE0 + b, low bit first, and the nonzero keys follow;
    // bits 0x05 with first 0x04 join the names of 0xE0, 0xE2 and 0x04 with '+'.
    for (int bit = 0; bit < 8; ++bit) {
        if (bits & (1 << bit))
            names << keyName(keyNames, 0xE0 + bit);
    }
    if (first != 0)
        names << keyName(keyNames, first);
    if (second != 0)
        names << keyName(keyNames, second);
    return names.join(QLatin1Char('+'));
}

} // namespace

QVariantList Assignments::mouseChoices() { return choiceList(kMouse); }
QVariantList Assignments::dpiChoices() { return choiceList(kDpi); }
QVariantList Assignments::gunChoices() { return choiceList(kGun); }
QVariantList Assignments::mediaChoices() { return choiceList(kMedia); }
QVariantList Assignments::windowsChoices() { return choiceList(kWindows); }
QVariantList Assignments::shortcutChoices() { return choiceList(kShortcut); }

QStringList Assignments::texts()
{
    // The order is fixed by the Slot values that index it; the three empty strings at the end make
    // 60 texts, the range that choiceOf numbers.
    return {
        QStringLiteral("Key "), QStringLiteral("Mouse Function"), QStringLiteral("Left Key"),
        QStringLiteral("Middle Key"), QStringLiteral("Right Key"), QStringLiteral("Forward Key"),
        QStringLiteral("Back Key"), QStringLiteral("Double Fire"), QStringLiteral("Fire Function"),
        QStringLiteral("Key Value"), QStringLiteral("Click Input"), QStringLiteral("Rate"),
        QStringLiteral("Times"), QStringLiteral("Endless"), QStringLiteral("Group Function"),
        QStringLiteral("Media Function"), QStringLiteral("Macro Function"), QStringLiteral("Macro Editor"),
        QStringLiteral("Macro runs one-time after pressing the button"),
        QStringLiteral("Macro runs endless loop until any button is pressed"),
        QStringLiteral("Macro runs endless loop until button is released"), QStringLiteral("DPI Function"),
        QStringLiteral("DPI+"), QStringLiteral("DPI-"), QStringLiteral("DPI LOOP"),
        QStringLiteral("Windows Function"), QStringLiteral("Shortcut Function"),
        QStringLiteral("Player"), QStringLiteral("Next"), QStringLiteral("Previous"), QStringLiteral("Stop"),
        QStringLiteral("Mute"), QStringLiteral("Play/Pause"), QStringLiteral("Volume+"),
        QStringLiteral("Volume-"), QStringLiteral("My PC"), QStringLiteral("Index"), QStringLiteral("Search"),
        QStringLiteral("Max"), QStringLiteral("Min"), QStringLiteral("Desktop"), QStringLiteral("Run"),
        QStringLiteral("New"), QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
        QStringLiteral("Save"), QStringLiteral("Print"), QStringLiteral("Find"), QStringLiteral("Redo"),
        QStringLiteral("Undo"), QStringLiteral("Select All"), QStringLiteral("Gun Function"),
        QStringLiteral("One Gun"), QStringLiteral("Two Gun"), QStringLiteral("Three Gun"),
        QStringLiteral("Sniper Key"), QString(), QString(), QString(),
    };
}

QVariantList Assignments::builtInMatrix()
{
    QVariantList matrix;
    const auto mouse = [](int i) { return QVariant(entryList(kMouse[size_t(i)].code)); };
    // left, right, middle, forward, back, DPI+, DPI-, double fire
    matrix << mouse(0) << mouse(2) << mouse(1) << mouse(3) << mouse(4)
           << QVariant(entryList(kDpi[0].code)) << QVariant(entryList(kDpi[1].code)) << mouse(5);
    // With positions 8 to 13 all-zero and the last two set below, the list has kPositions entries.
    for (int p = 8; p < 14; ++p)
        matrix << QVariant(QVariantList{0, 0, 0, 0});
    // A first value of 0xFF has no case in label(), so these two entries show no text.
    matrix << QVariant(QVariantList{0xFF, 0, 1, 0}) << QVariant(QVariantList{0xFF, 0, 2, 0});
    return matrix;
}

QString Assignments::label(const QVariantList &entry, const QStringList &texts,
                           const QStringList &keyNames, const QString &macroName)
{
    const int c0 = valueAt(entry, 0), c1 = valueAt(entry, 1), c2 = valueAt(entry, 2),
              c3 = valueAt(entry, 3);
    // The first value picks the kind, and the others mean different things per kind: for 0x01 the
    // second is a key usage, for 0x02 a bit set plus two usages.
    switch (c0) {
    case 0x00: return mouseLabel(c2, texts);
    case 0x01: return keyName(keyNames, c1);
    case 0x02: return comboLabel(c1, c2, c3, keyNames);
    case 0x03: return tableLabel(kMedia, c2, c3, texts);
    case kMacro: return macroName;
    case 0x05: return indexedLabel(kDpi, c2, texts);
    case 0x06: return tableLabel(kWindows, c2, c3, texts);
    case 0x07: return tableLabel(kShortcut, c2, c3, texts);
    case 0x08: return indexedLabel(kGun, c2, texts);
    default: return QString();
    }
}

int Assignments::macroSlot(const QVariantList &entry)
{
    // macro(1, 3) gives {4, 1, 3, 0}, whose slot is 3; any other first value gives -1.
    return valueAt(entry, 0) == kMacro ? valueAt(entry, 2) : -1;
}

QVariantList Assignments::fireKey(int usage, const QString &rateText, const QString &timesText)
{
    bool ok = false;
    // The last two characters are taken as the unit: "45MS" gives 45, but a bare "45" leaves
    // nothing and falls to the default 10.
    int rate = rateText.left(rateText.size() - 2).toInt(&ok);
    if (!ok)
        rate = kDefaultRate;
    const int times = timesText.toInt(&ok);
    // Here ok reports on the times text: an unreadable one gives 0, otherwise 0 to 255, so "120ms"
    // with "300" gives rate 80 and times 255.
    return {0x01, usage & 0xFF, qBound(kMinRate, rate, kMaxRate), ok ? qBound(0, times, 255) : 0};
}

QString Assignments::rateText(int handleX)
{
    // Handle 0 gives "4MS" after bounding, 44 gives "45MS", and 79 and up give "80MS".
    return QString::number(qBound(kMinRate, handleX + 1, kMaxRate)) + QStringLiteral("MS");
}

QVariantList Assignments::macro(int mode, int position)
{
    return {kMacro, mode, position, 0};
}

QVariantList Assignments::entry(const QVariantList &stored)
{
    return {valueAt(stored, 0), valueAt(stored, 1), valueAt(stored, 2), valueAt(stored, 3)};
}

bool Assignments::sameCode(const QVariantList &a, const QVariantList &b)
{
    // Compares masked values with missing ones as 0, so {1, 2} matches {1, 2, 0, 0}.
    for (int i = 0; i < 4; ++i) {
        if (valueAt(a, i) != valueAt(b, i))
            return false;
    }
    return true;
}

int Assignments::choiceOf(const QVariantList &choices, const QVariantList &entry)
{
    // With each text slot named by its number, a label is the slot it comes from.
    QStringList slotNumbers;
    // With text n being "n", label() returns the slot number as text; media entry {3, 0, 0xB5, 0}
    // gives "28". The empty key names and macro name give key, combo and macro entries labels that
    // no slot number matches.
    for (int slot = 0; slot < texts().size(); ++slot)
        slotNumbers << QString::number(slot);
    const QString shown = label(entry, slotNumbers, {}, {});
    for (int i = 0; i < choices.size(); ++i) {
        const QVariantMap choice = choices.at(i).toMap();
        // The first values must agree too, so a choice matches only entries of its own kind.
        if (valueAt(choice.value(QStringLiteral("code")).toList(), 0) == valueAt(entry, 0)
            && choice.value(QStringLiteral("slot")).toString() == shown)
            return i;
    }
    return -1;
}

bool Assignments::isOnlyLeftButton(const QVariantList &matrix, int position)
{
    int count = 0;
    int found = -1;
    for (int p = 0; p < matrix.size(); ++p) {
        const QVariantList entry = matrix.at(p).toList();
        // Any entry with first value 0 and third 0xF0 counts, whatever its second value, as
        // kMouse's Left Key does.
        if (valueAt(entry, 0) == 0x00 && valueAt(entry, 2) == 0xF0) {
            ++count;
            found = p;
        }
    }
    // No left button, or two or more, gives false even at a left-button position.
    return count == 1 && found == position;
}

QVariantList Assignments::flatten(const QVariantList &matrix)
{
    QVariantList values;
    // Always 64 values: missing entries are padded with zeros and entries past 16 are dropped.
    for (int p = 0; p < kPositions; ++p) {
        const QVariantList entry = matrix.value(p).toList();
        for (int i = 0; i < 4; ++i)
            values << valueAt(entry, i);
    }
    return values;
}

QVariantList Assignments::gunPeriods(const QVariantList &selected, const QVariantList &guns)
{
    QVariantList periods;
    for (int slot = 0; slot < 3; ++slot) {
        bool ok = false;
        // A non-number index, or one outside guns, gives an empty row and so the default; the
        // period is read as trimmed text, so " 25 " gives 25.
        const int gun = selected.value(slot).toInt(&ok);
        const QVariantList row = ok ? guns.value(gun).toList() : QVariantList();
        const int period = row.value(2).toString().trimmed().toInt(&ok);
        periods << (ok ? period : kDefaultGunPeriod);
    }
    return periods;
}
