// SPDX-License-Identifier: GPL-3.0-or-later
#include "initext.h"

#include <QList>
#include <QMap>
#include <QStringConverter>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace {

constexpr uchar kSpace = 1;
constexpr uchar kSpecial = 2;

// How a line scan treats a byte: skipped at the start of a line, or stopped at.
uchar traits(char c)
{
    switch (c) {
    case '\t':
    case ' ':
        return kSpace;
    case '\n':
    case '\r':
        return kSpace | kSpecial;
    case '"':
    case ';':
    case '=':
    case '\\':
        return kSpecial;
    default:
        return 0;
    }
}

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octalValue(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

struct Line
{
    qsizetype start = 0;
    qsizetype size = 0;
    qsizetype equals = -1; // the first '=' outside quotes, -1 when there is none
};

// The logical line at pos, and pos moved past it: it ends at '\n' or '\r' outside quotes or at a ';'
// after its start, goes on past a line end escaped with '\' or inside quotes, and lines that start
// with ';' are skipped. False at the end of the text.
bool nextLine(QByteArrayView text, qsizetype &pos, Line &line)
{
    const qsizetype end = text.size();
    bool inQuotes = false;
    line.equals = -1;
    qsizetype start = pos;
    while (start < end && (traits(text[start]) & kSpace))
        ++start;
    qsizetype i = start;
    while (i < end) {
        const char c = text[i++];
        if (!(traits(c) & kSpecial))
            continue;
        if (c == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < end) {
                const char next = text[i++];
                if (i < end && ((next == '\n' && text[i] == '\r') || (next == '\r' && text[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (i == start + 1) { // ';' opening the line: a comment up to the line end
            while (i < end && text[i] != '\n' && text[i] != '\r')
                ++i;
            while (i < end && (traits(text[i]) & kSpace))
                ++i;
            start = i;
        } else if (!inQuotes) {
            --i;
            break;
        }
    }
    pos = i;
    line.start = start;
    line.size = i - start;
    return line.size > 0;
}

// A key (or section name) as the file spells it: UTF-8, '\' for '/', %XX and %UXXXX for any other
// character.
void unescapeKey(QByteArrayView key, QString &result)
{
    const QString decoded = QString::fromUtf8(key);
    const qsizetype size = decoded.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = decoded.at(i);
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == size - 1) {
            result += c;
            ++i;
            continue;
        }
        const bool wide = decoded.at(i + 1) == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = false;
        const ushort code = first + digits <= size ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
}

void chopTrailingSpaces(QString &text, qsizetype limit)
{
    qsizetype n = text.size() - 1;
    while (n >= limit && (text.at(n) == u' ' || text.at(n) == u'\t'))
        text.truncate(n--);
}

// The escapes named by a letter, as \n for a line end.
constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'},  {'n', '\n'},  {'r', '\r'},  {'t', '\t'},
                                {'v', '\v'}, {'"', '"'},   {'?', '?'},    {'\'', '\''}, {'\\', '\\'}};

char simpleEscape(char letter)
{
    for (const auto &escape : kEscapes) {
        if (letter == escape[0])
            return escape[1];
    }
    return 0;
}

// The letter of a control character's named escape; 0 when it has none.
char escapeLetter(char16_t code)
{
    for (const auto &escape : kEscapes) {
        if (code < 0x20 && code == char16_t(escape[1]))
            return escape[0];
    }
    return 0;
}

// A value's text as the library unescapes it: quotes kept out, escapes replaced, items split at
// commas outside quotes, spaces around unquoted items dropped. A loop over states, so no text
// makes it go deeper. True when the value is a list (it has a comma outside quotes).
bool unescapeValue(QByteArrayView raw, QString &text, QStringList &items)
{
    enum class State { SkipSpaces, Normal, Hex, Octal, End };
    QStringDecoder utf8(QStringDecoder::Utf8);
    const qsizetype size = raw.size();
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    char16_t escaped = 0;
    qsizetype chopLimit = 0;
    qsizetype i = 0;
    State state = State::SkipSpaces;
    auto resume = [&] {
        state = State::Normal;
        chopLimit = text.size();
    };
    while (state != State::End) {
        switch (state) {
        case State::SkipSpaces:
            while (i < size && (raw[i] == ' ' || raw[i] == '\t'))
                ++i;
            resume();
            break;
        case State::Hex:
        case State::Octal: {
            const int digit = i < size ? (state == State::Hex ? hexValue(uchar(raw[i])) : octalValue(raw[i])) : -1;
            if (digit >= 0) {
                escaped = char16_t((escaped << (state == State::Hex ? 4 : 3)) + digit);
                ++i;
                break;
            }
            text += QChar(escaped);
            if (i < size)
                resume();
            else
                state = State::End;
            break;
        }
        case State::Normal:
            if (i >= size) {
                if (!quoted)
                    chopTrailingSpaces(text, chopLimit);
                state = State::End;
                break;
            }
            switch (raw[i]) {
            case '\\': {
                if (++i >= size) {
                    state = State::End;
                    break;
                }
                const char c = raw[i++];
                if (const char plain = simpleEscape(c)) {
                    text += QLatin1Char(plain);
                    resume();
                    break;
                }
                if (c == 'x') {
                    escaped = 0;
                    if (i >= size) {
                        state = State::End;
                        break;
                    }
                    if (hexValue(uchar(raw[i])) >= 0) {
                        state = State::Hex;
                        break;
                    }
                } else if (octalValue(c) >= 0) {
                    escaped = char16_t(octalValue(c));
                    state = State::Octal;
                    break;
                } else if ((c == '\n' || c == '\r') && i < size && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != c) {
                    ++i;
                }
                chopLimit = text.size();
                break;
            }
            case '"':
                ++i;
                quoted = true;
                inQuotes = !inQuotes;
                if (!inQuotes)
                    state = State::SkipSpaces;
                break;
            case ',':
                if (!inQuotes) {
                    if (!quoted)
                        chopTrailingSpaces(text, chopLimit);
                    isList = true;
                    items.append(text);
                    text.clear();
                    quoted = false;
                    ++i;
                    state = State::SkipSpaces;
                    break;
                }
                Q_FALLTHROUGH();
            default: {
                qsizetype j = i + 1;
                while (j < size && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                    ++j;
                text += QString(utf8(raw.sliced(i, j - i)));
                i = j;
            }
            }
            break;
        case State::End:
            break;
        }
    }
    if (isList)
        items.append(text);
    return isList;
}

// What one text item reads as: '@@' stands for a text that starts with '@', "@Invalid()" for no
// value; any other '@' starts a tagged value, which is never taken (false).
bool plainItem(const QString &item, QVariant &value)
{
    if (!item.startsWith(u'@'))
        value = item;
    else if (item.startsWith(QLatin1String("@@")))
        value = item.mid(1);
    else if (item == QLatin1String("@Invalid()"))
        value = QVariant();
    else
        return false;
    return true;
}

// A value as the library reads it, tagged values refused: a text, no value, a list of texts, or a
// list that holds "no value" items, which the library gives as a list of variants.
bool readValue(QByteArrayView raw, QVariant &value)
{
    QString text;
    QStringList items;
    if (!unescapeValue(raw, text, items))
        return plainItem(text, value);
    QVariantList variants;
    bool unset = false;
    for (const QString &item : std::as_const(items)) {
        QVariant v;
        if (!plainItem(item, v))
            return false;
        unset = unset || !v.isValid();
        variants.append(v);
    }
    if (unset) {
        value = variants;
        return true;
    }
    QStringList strings;
    for (const QVariant &v : std::as_const(variants))
        strings.append(v.toString());
    value = strings;
    return true;
}

// Where a byte of the text stands, counted in lines from 1 ("\r\n", "\n" and "\r" each end one).
int lineNumber(QByteArrayView text, qsizetype at)
{
    int line = 1;
    for (qsizetype i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// The lines of one section: the text under each of its headers, joined with a line end, as the
// library reads a section that occurs more than once; pieces says where each part starts in the
// file, so a problem can be named by its line.
struct Section
{
    QByteArray text;
    QList<std::pair<qsizetype, qsizetype>> pieces; // (offset in text, offset in the file)

    qsizetype fileOffset(qsizetype at) const
    {
        qsizetype offset = at;
        for (const auto &[inText, inFile] : pieces) {
            if (inText <= at)
                offset = inFile + (at - inText);
        }
        return offset;
    }
};

// The prefix of the keys under a section header.
QString sectionPrefix(const QByteArray &name)
{
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    QString prefix;
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        prefix = QString::fromLatin1(name.mid(1));
    else
        unescapeKey(name, prefix);
    return prefix + u'/';
}

class TextReader
{
public:
    explicit TextReader(QByteArrayView text)
        : m_text(text)
    {
    }

    IniText::Parsed read()
    {
        splitSections();
        for (auto it = m_sections.cbegin(); it != m_sections.cend() && !m_parsed.refused; ++it)
            readSection(it.key(), it.value());
        if (!m_parsed.refused && m_damageAt >= 0)
            m_parsed.problem = m_damage.arg(lineNumber(m_text, m_damageAt));
        return std::move(m_parsed);
    }

private:
    void damaged(qsizetype at, const QString &what)
    {
        if (m_damageAt < 0 || at < m_damageAt) {
            m_damageAt = at;
            m_damage = what;
        }
    }

    // The text under each header goes to its section; sections are read in name order, so when two
    // of them give the same key the later one in that order wins, as in the library.
    void splitSections()
    {
        QString current;
        qsizetype currentStart = 0;
        auto flush = [&](qsizetype end) {
            Section &section = m_sections[current];
            if (!section.text.isEmpty())
                section.text.append('\n');
            section.pieces.append({section.text.size(), currentStart});
            section.text += m_text.sliced(currentStart, end - currentStart);
        };
        // A byte order mark is stepped over in the search for headers but stays in the text of
        // the keys before the first header, as in the library.
        qsizetype pos = m_text.startsWith("\xef\xbb\xbf") ? 3 : 0;
        Line line;
        while (nextLine(m_text, pos, line)) {
            if (m_text[line.start] != '[')
                continue;
            flush(line.start);
            const QByteArray header = m_text.sliced(line.start, line.size).toByteArray();
            qsizetype close = header.indexOf(']');
            if (close < 0) {
                damaged(line.start, QStringLiteral("line %1 opens a section without closing it"));
                close = header.size();
            }
            current = sectionPrefix(header.first(close).sliced(1).trimmed());
            currentStart = pos;
        }
        flush(m_text.size());
    }

    void readSection(const QString &prefix, const Section &section)
    {
        const QByteArrayView text(section.text);
        qsizetype pos = 0;
        Line line;
        while (nextLine(text, pos, line)) {
            if (line.equals < 0) {
                if (text[line.start] != ';')
                    damaged(section.fileOffset(line.start), QStringLiteral("line %1 is no key, section or comment"));
                continue;
            }
            QString key = prefix;
            unescapeKey(text.sliced(line.start, line.equals - line.start).toByteArray().trimmed(), key);
            QVariant value;
            if (!readValue(text.sliced(line.equals + 1, line.start + line.size - line.equals - 1), value)) {
                m_parsed.values.clear();
                m_parsed.refused = true;
                m_parsed.problem = QStringLiteral("line %1 holds a value that is not plain text or a number")
                                       .arg(lineNumber(m_text, section.fileOffset(line.start)));
                return;
            }
            m_parsed.values.insert(key, value);
        }
    }

    QByteArrayView m_text;
    QMap<QString, Section> m_sections;
    IniText::Parsed m_parsed;
    qsizetype m_damageAt = -1;
    QString m_damage;
};

// Keys as the library writes them: letters, digits, '_', '-' and '.' as they are, '/' as '\', any
// other character as %XX or %UXXXX.
void escapeKey(const QString &key, QByteArray &out)
{
    for (const QChar c : key) {
        const char16_t code = c.unicode();
        if (code == u'/') {
            out += '\\';
        } else if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')
                   || code == '_' || code == '-' || code == '.') {
            out += char(code);
        } else if (code <= 0xFF) {
            out += '%' + QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U" + QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
        }
    }
}

// A text as the library writes it: control characters escaped (a hexadecimal digit after a \x or
// \0 escape escaped as well, so it is not read as part of it), the rest in UTF-8, and quotes around
// it when it holds ';', ',' or '=' or starts or ends with a space.
void escapeText(const QString &text, QByteArray &out)
{
    const qsizetype start = out.size();
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar &c : text) {
        const char16_t code = c.unicode();
        needsQuotes = needsQuotes || code == u';' || code == u',' || code == u'=';
        if (escapeNextIfDigit && hexValue(code) >= 0) {
            out += "\\x" + QByteArray::number(code, 16);
            continue;
        }
        escapeNextIfDigit = false;
        if (code == 0) {
            out += "\\0";
            escapeNextIfDigit = true;
        } else if (const char letter = escapeLetter(code)) {
            out += '\\';
            out += letter;
        } else if (code == u'"' || code == u'\\') {
            out += '\\';
            out += char(code);
        } else if (code < 0x20) {
            out += "\\x" + QByteArray::number(code, 16);
            escapeNextIfDigit = true;
        } else {
            out += QByteArray(toUtf8(QStringView(&c, 1)));
        }
    }
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// The text the library stores for a single value: numbers and truth values in their usual spelling,
// a leading '@' doubled, no value as "@Invalid()". A text holding a NUL character is written with
// the \0 escape, which every reader of the format takes, where the library would tag it.
bool textOf(const QVariant &value, QString &text)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        text = QStringLiteral("@Invalid()");
        return true;
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double:
        text = value.toString();
        if (text.startsWith(u'@'))
            text.prepend(u'@');
        return true;
    default:
        return false;
    }
}

bool writeValue(const QVariant &value, QByteArray &out)
{
    const bool list = value.typeId() == QMetaType::QStringList
        || (value.typeId() == QMetaType::QVariantList && value.toList().size() != 1);
    QString text;
    if (!list) {
        if (!textOf(value, text))
            return false;
        escapeText(text, out);
        return true;
    }
    const QVariantList items = value.toList();
    // An empty list is written as no value, which reads back as an empty list too.
    if (items.isEmpty())
        out += "@Invalid()";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!textOf(items.at(i), text))
            return false;
        if (i != 0)
            out += ", ";
        escapeText(text, out);
    }
    return true;
}

bool compose(const QSettings::SettingsMap &values, QByteArray &out, QString *why)
{
    QMap<QString, QMap<QString, QVariant>> groups;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        groups[slash < 0 ? QString() : it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        QByteArray header;
        escapeKey(group.key(), header);
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        if (group != groups.cbegin())
            out += '\n';
        out += header + '\n';
        for (auto entry = group->cbegin(); entry != group->cend(); ++entry) {
            escapeKey(entry.key(), out);
            out += '=';
            if (!writeValue(entry.value(), out)) {
                if (why)
                    *why = QStringLiteral("%1 holds a value of type %2, not text, a number or a list of them")
                               .arg(group.key().isEmpty() ? entry.key() : group.key() + u'/' + entry.key(),
                                    QLatin1String(entry.value().typeName()));
                return false;
            }
            out += '\n';
        }
    }
    return true;
}

// Every key with its value as text, the way a reader looks them up (a list as its items): what
// must stay the same when values are written and read back.
QMap<QString, QString> contentOf(const QSettings::SettingsMap &values)
{
    QMap<QString, QString> content;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant &value = it.value();
        const bool list = value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
        content.insert(it.key().split(u'/', Qt::SkipEmptyParts).join(u'/'),
                       list ? value.toStringList().join(QChar(0)) : value.toString());
    }
    return content;
}

} // namespace

IniText::Parsed IniText::parse(QByteArrayView text)
{
    return TextReader(text).read();
}

bool IniText::write(const QSettings::SettingsMap &values, QByteArray *text, QString *why)
{
    QByteArray out;
    if (!compose(values, out, why))
        return false;
    // Stored text must read back as what was written, here as in any other reader of the format.
    const Parsed back = parse(out);
    if (back.refused || !back.problem.isEmpty() || contentOf(back.values) != contentOf(values)) {
        if (why)
            *why = QStringLiteral("the text would not read back as the values written");
        return false;
    }
    *text = out;
    return true;
}
