// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QSettings;

// The settings files (INI format) as the program reads and writes them: through QSettings, but
// parsed and written by IniText, never by the library's own INI parser, which decodes tagged values
// (@Variant(...) and the like: binary data of any announced size and nesting). A file must be a
// regular file of sane size whose values are plain text, numbers or lists of them; one that holds
// a tagged value is refused whole.
namespace IniFile {

// Why bytes are refused as a settings file or are damaged; empty when they are taken whole.
QString problem(const QByteArray &bytes);

// A settings file read once and parsed from a private copy, so later changes to the file (or a file
// swapped for a pipe) never reach the parser. A missing or refused file reads as empty, a damaged
// one (a line that is no key, section or comment) for what it holds, each with a warning.
class Reader
{
public:
    // Reads path; *error, when given, says why it was refused or is damaged.
    explicit Reader(const QString &path, QString *error = nullptr);
    // Parses bytes already read; empty (with *error) when they are refused.
    Reader(const QByteArray &bytes, const QString &origin, QString *error = nullptr);
    ~Reader();

    const QSettings &settings() const { return *m_settings; }
    QSettings &settings() { return *m_settings; }
    // Whether the content was taken whole (a missing file counts as taken: it is empty).
    bool ok() const { return m_ok; }

private:
    void parse(const QByteArray &bytes, const QString &origin, QString *error);

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    bool m_ok = false;
};

// A Reader that reads its file again whenever the file on disk changed since (another process wrote
// it: every write replaces the file, so its identity changes), so a long-lived holder sees the
// file as it is now. While path does not exist, fallback (the factory's file) is read in its place.
class LiveReader
{
public:
    explicit LiveReader(const QString &path, const QString &fallback = QString());
    ~LiveReader();

    const QSettings &settings() const;

private:
    QString source() const;
    QByteArray stamp() const;

    QString m_path;
    QString m_fallback;
    mutable QByteArray m_stamp;
    mutable std::unique_ptr<Reader> m_reader;
};

// Applies edit to the file's current content on disk and stores the result whole (AtomicFile).
// Refused, with the file untouched, when the current content is not taken whole, the edit sets a
// value the format holds only as a tagged value, or any step fails; *error then names the step.
// While path does not exist, the edit is made on the content of fallback (the factory's file).
bool update(const QString &path, const std::function<void(QSettings &)> &edit, QString *error = nullptr,
            const QString &fallback = QString());

// Whether path names something (a file, or a link even to nothing) that a read of it takes rather
// than the factory's file.
bool present(const QString &path);

} // namespace IniFile
