// SPDX-License-Identifier: GPL-3.0-or-later
#include "langtables.h"

#include "inifile.h"
#include "safename.h"
#include "storelog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// A table's "total" counts its strings (missing ones read as empty). No table of the program comes
// near kMaxStrings; a larger count is damage and would only fill memory with empty strings.
int boundedTotal(const QSettings &file, const QString &section)
{
    // A missing or non-numeric total reads as 0. Example: total 5000 gives 1024 with a warning,
    // and -3 is clamped to 0 below, so the caller's loop never runs.
    const qlonglong total = file.value(section + QStringLiteral("/total"), 0).toLongLong();
    if (total > LangTables::kMaxStrings) {
        qCWarning(lcStore) << "language table" << section << "announces" << total << "strings - read up to"
                           << LangTables::kMaxStrings;
        return LangTables::kMaxStrings;
    }
    return int(std::max<qlonglong>(total, 0));
}

} // namespace

// m_dir is the root's own modules/i18n. m_factoryDir is the i18n folder of the factory modules
// that DataPaths names for this root, the fallback for a file the root lacks.
LangTables::LangTables(const QString &root)
    : m_dir(QDir(root).absoluteFilePath(QStringLiteral("modules/i18n")))
    , m_factoryDir(QDir(DataPaths::factoryFor(root)).absoluteFilePath(QStringLiteral("i18n")))
{
}

QStringList LangTables::getLangStrings(const QString &typeStr, const QString &langCode) const
{
    QString why;
    if (!SafeName::isValid(langCode, &why)) {
        qCWarning(lcStore) << "language code refused:" << why << langCode;
        return {};
    }
    const QString path = filePath(langCode);
    // Only a warning; reading goes on with the same path.
    if (!QFileInfo(path).isFile())
        qCWarning(lcStore) << "no language file" << path;
    const IniFile::Reader reader(path);
    const QSettings &file = reader.settings();
    const int total = boundedTotal(file, typeStr);
    QStringList strings;
    // Slots are read by index 0 to total-1, so a missing key keeps its place as an empty string
    // instead of shifting later strings down.
    for (int i = 0; i < total; ++i)
        strings.append(file.value(typeStr + QStringLiteral("/%1").arg(i)).toString());
    return strings;
}

bool LangTables::hasLanguage(const QString &langCode) const
{
    return SafeName::isValid(langCode) && QFileInfo(filePath(langCode)).isFile();
}

QStringList LangTables::languages() const
{
    QStringList codes;
    // The root's folder is read first. A code present in both folders is listed once, and the sort
    // below makes the order independent of which folder held it.
    for (const QString &dir : {m_dir, m_factoryDir}) {
        for (const QFileInfo &file : QDir(dir).entryInfoList({QStringLiteral("*.ini")}, QDir::Files)) {
            if (SafeName::isValid(file.completeBaseName()) && !codes.contains(file.completeBaseName()))
                codes.append(file.completeBaseName());
        }
    }
    codes.sort();
    return codes;
}

QString LangTables::filePath(const QString &langCode) const
{
    const QString file = QLatin1Char('/') + langCode + QStringLiteral(".ini");
    // The root's file is used whenever IniFile::present reports it. Otherwise the factory path is
    // returned even when no file is there, which hasLanguage tests with isFile.
    return IniFile::present(m_dir + file) ? m_dir + file : m_factoryDir + file;
}
