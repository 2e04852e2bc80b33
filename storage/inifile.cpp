#include "inifile.h"

#include "atomicfile.h"
#include "filelog.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The character a \x or \0 escape stands for, and where it ends. Escapes wider than 16 bits wrap in
// the parser, so any value that does not fit is reported as -1 (refused).
long escapeValue(const QByteArray &text, qsizetype &i)
{
    const bool hex = text.at(i + 1) == 'x';
    qsizetype j = i + (hex ? 2 : 1);
    long value = 0;
    while (j < text.size() && (hex ? isxdigit(uchar(text.at(j))) != 0 : isOctal(text.at(j)))) {
        value = value * (hex ? 16 : 8) + QByteArray(1, text.at(j)).toInt(nullptr, 16);
        if (value > 0xFFFF)
            value = 0x10000;
        ++j;
    }
    i = j - 1;
    return value > 0xFFFF ? -1 : value;
}

// A value (or a continued line of one) holds only plain items: no item starts with '@' except the
// escaped "@@" and the empty "@Invalid()", and no escape spells an '@' at all.
bool plainValue(const QByteArray &value)
{
    bool itemStart = true;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c == ' ' || c == '\t')
            continue;
        if (c == '\\' && i + 1 < value.size()) {
            if (value.at(i + 1) == 'x' || isOctal(value.at(i + 1))) {
                const long code = escapeValue(value, i);
                if (code < 0 || code == '@')
                    return false;
            } else {
                ++i;
            }
            itemStart = false;
            continue;
        }
        if (c == '"' || (c == ',' && !quoted)) {
            quoted = c == '"' ? !quoted : quoted;
            itemStart = true;
            continue;
        }
        if (c == '@' && itemStart) {
            const QByteArray rest = value.mid(i);
            if (rest.startsWith("@@"))
                ++i;
            else if (rest.startsWith("@Invalid()"))
                i += 9;
            else
                return false;
        }
        itemStart = false;
    }
    return true;
}

// Every key of settings, each value in the text form the file gives it back.
QMap<QString, QString> contentOf(const QSettings &settings)
{
    QMap<QString, QString> content;
    for (const QString &key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        const bool list = value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
        content.insert(key, list ? value.toStringList().join(QChar(0)) : value.toString());
    }
    return content;
}

bool writeScratch(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
        && file.flush();
}

} // namespace

QString IniFile::problem(const QByteArray &bytes)
{
    int number = 0;
    bool continued = false;
    for (const QByteArray &raw : bytes.split('\n')) {
        ++number;
        const QByteArray line = raw.trimmed();
        const bool wasContinued = continued;
        continued = line.endsWith('\\');
        if (!wasContinued && (line.isEmpty() || line.startsWith('[') || line.startsWith(';') || line.startsWith('#')))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (!plainValue(wasContinued || equals < 0 ? line : line.mid(equals + 1)))
            return QStringLiteral("line %1 holds a value that is not plain text or a number").arg(number);
    }
    return QString();
}

IniFile::Reader::Reader(const QString &path, QString *error)
{
    QByteArray bytes;
    QString why;
    if (QFileInfo::exists(path) && !AtomicFile::read(path, &bytes, &why)) {
        if (error)
            *error = why;
        parse(QByteArray(), path, nullptr);
        m_ok = false;
        return;
    }
    parse(bytes, path, error);
}

IniFile::Reader::Reader(const QByteArray &bytes, const QString &origin, QString *error)
{
    parse(bytes, origin, error);
}

IniFile::Reader::~Reader() = default;

void IniFile::Reader::parse(const QByteArray &bytes, const QString &origin, QString *error)
{
    const QString path = m_dir.filePath(QStringLiteral("settings.ini"));
    QString why = problem(bytes);
    if (why.isEmpty() && !writeScratch(path, bytes))
        why = QStringLiteral("no room for a private copy in %1").arg(m_dir.path());
    if (!why.isEmpty()) {
        qCWarning(lcFiles).noquote() << origin << "refused:" << why << "- read as empty";
        if (error)
            *error = QStringLiteral("%1: %2").arg(origin, why);
        QFile::remove(path);
    }
    m_ok = why.isEmpty();
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

IniFile::LiveReader::LiveReader(const QString &path)
    : m_path(path)
    , m_stamp(stamp())
    , m_reader(std::make_unique<Reader>(path))
{
}

IniFile::LiveReader::~LiveReader() = default;

QByteArray IniFile::LiveReader::stamp() const
{
    struct stat info;
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino)) + ':'
        + QByteArray::number(qlonglong(info.st_size)) + ':' + QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
}

const QSettings &IniFile::LiveReader::settings() const
{
    const QByteArray now = stamp();
    if (now != m_stamp) {
        m_stamp = now;
        m_reader = std::make_unique<Reader>(m_path);
    }
    return m_reader->settings();
}

bool IniFile::update(const QString &path, const std::function<void(QSettings &)> &edit, QString *error)
{
    QString why;
    Reader current(path, &why);
    if (!current.ok()) {
        qCWarning(lcFiles).noquote() << "not changed:" << why;
        if (error)
            *error = why;
        return false;
    }
    // The edit is made on the private copy; the copy is checked by reading it back before it is
    // stored, since the settings library does not report every failed write.
    QSettings &settings = current.settings();
    edit(settings);
    settings.sync();
    QByteArray bytes;
    const QSettings check(settings.fileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || contentOf(check) != contentOf(settings)
        || !AtomicFile::read(settings.fileName(), &bytes, &why)) {
        why = QStringLiteral("cannot prepare the new content of %1").arg(path);
        qCWarning(lcFiles).noquote() << why;
        if (error)
            *error = why;
        return false;
    }
    return AtomicFile::write(path, bytes, error);
}
