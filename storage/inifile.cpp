// SPDX-License-Identifier: GPL-3.0-or-later
#include "inifile.h"

#include "atomicfile.h"
#include "filelog.h"
#include "initext.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

namespace {

// QSettings calls this to load the private copy. A refused text gives false and no values.
bool readSettings(QIODevice &device, QSettings::SettingsMap &map)
{
    IniText::Parsed parsed = IniText::parse(device.readAll());
    map = std::move(parsed.values);
    return !parsed.refused;
}

// When IniText will not write the values, for example because they would not read back the same,
// this returns false and QSettings sets an error status.
bool writeSettings(QIODevice &device, const QSettings::SettingsMap &map)
{
    QByteArray text;
    QString why;
    if (!IniText::write(map, &text, &why)) {
        qCWarning(lcFiles).noquote() << "settings not written:" << why;
        return false;
    }
    return device.write(text) == text.size();
}

// QSettings with IniText in place of the library's INI parser and writer.
QSettings::Format format()
{
    // A function-local static, so the format is registered once, on first use.
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("ini"), readSettings, writeSettings, Qt::CaseSensitive);
    return registered;
}

// A plain write into the Reader's own temporary folder, not an AtomicFile write.
bool writeScratch(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
        && file.flush();
}

} // namespace

QString IniFile::problem(const QByteArray &bytes)
{
    return IniText::parse(bytes).problem;
}

IniFile::Reader::Reader(const QString &path, QString *error)
{
    QByteArray bytes;
    QString why;
    // A missing file skips the read and parses as empty with m_ok true. A failed read parses empty
    // with a null error, so the read's own reason is what *error keeps.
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
    // QSettings works on a copy inside the Reader's own QTemporaryDir, so later changes to the
    // original never reach it.
    const QString path = m_dir.filePath(QStringLiteral("settings.ini"));
    const IniText::Parsed parsed = IniText::parse(bytes);
    QString why = parsed.problem;
    bool refused = parsed.refused;
    // Refused bytes are never copied. The copy is removed, so QSettings opens nothing and reads as
    // empty.
    if (!refused && !writeScratch(path, bytes)) {
        why = QStringLiteral("no room for a private copy in %1").arg(m_dir.path());
        refused = true;
    }
    if (refused) {
        qCWarning(lcFiles).noquote() << origin << "refused:" << why << "- read as empty";
        QFile::remove(path);
    } else if (!why.isEmpty()) {
        qCWarning(lcFiles).noquote() << origin << "is damaged:" << why << "- read for what it holds";
    }
    if (!why.isEmpty() && error)
        *error = QStringLiteral("%1: %2").arg(origin, why);
    // A damaged file still yields its values but is not ok, so update refuses to edit it.
    m_ok = why.isEmpty();
    m_settings = std::make_unique<QSettings>(path, format());
}

// m_stamp is taken before m_reader is built, so a change between the two is picked up by the next
// settings() call.
IniFile::LiveReader::LiveReader(const QString &path, const QString &fallback)
    : m_path(path)
    , m_fallback(fallback)
    , m_stamp(stamp())
    , m_reader(std::make_unique<Reader>(source()))
{
}

bool IniFile::present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString IniFile::LiveReader::source() const
{
    // The fallback is used only when one is given and path names nothing.
    return m_fallback.isEmpty() || present(m_path) ? m_path : m_fallback;
}

IniFile::LiveReader::~LiveReader() = default;

QByteArray IniFile::LiveReader::stamp() const
{
    const QString path = source();
    struct stat info;
    // A missing file stamps as its path alone, so it changing to present is still noticed.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return path.toUtf8();
    // Device, inode, size and nanosecond mtime together. The rename in every write gives a new
    // inode, so a replaced file always shows a new stamp.
    return path.toUtf8() + ':' + QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino)) + ':'
        + QByteArray::number(qlonglong(info.st_size)) + ':' + QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
}

const QSettings &IniFile::LiveReader::settings() const
{
    const QByteArray now = stamp();
    if (now != m_stamp) {
        m_stamp = now;
        // A reference returned by an earlier call belongs to the old Reader and is gone once this
        // replaces it.
        m_reader = std::make_unique<Reader>(source());
    }
    return m_reader->settings();
}

bool IniFile::update(const QString &path, const std::function<void(QSettings &)> &edit, QString *error,
                     const QString &fallback)
{
    QString why;
    // The content comes from fallback when path names nothing, but the result is always written to
    // path.
    Reader current(fallback.isEmpty() || present(path) ? path : fallback, &why);
    if (!current.ok()) {
        qCDebug(lcFiles).noquote() << "not changed:" << why;
        if (error)
            *error = why;
        return false;
    }
    // The edit is made on the private copy, whose writer checks that the new content reads back as
    // the values written; a step that fails there leaves the status set.
    QSettings &settings = current.settings();
    edit(settings);
    // sync runs writeSettings on the copy. When it fails, status() reports the error and the bytes
    // read back below are never used.
    settings.sync();
    QByteArray bytes;
    if (settings.status() != QSettings::NoError || !AtomicFile::read(settings.fileName(), &bytes, &why)) {
        why = QStringLiteral("cannot prepare the new content of %1").arg(path);
        qCDebug(lcFiles).noquote() << why;
        if (error)
            *error = why;
        return false;
    }
    // Only bytes that QSettings wrote and IniText checked reach path.
    return AtomicFile::write(path, bytes, error);
}
