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
    const qlonglong total = file.value(section + QStringLiteral("/total"), 0).toLongLong();
    if (total > LangTables::kMaxStrings) {
        qCWarning(lcStore) << "language table" << section << "announces" << total << "strings - read up to"
                           << LangTables::kMaxStrings;
        return LangTables::kMaxStrings;
    }
    return int(std::max<qlonglong>(total, 0));
}

} // namespace

LangTables::LangTables(const QString &root)
    : m_dir(QDir(root).absoluteFilePath(QStringLiteral("modules/i18n")))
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
    if (!QFileInfo(path).isFile())
        qCWarning(lcStore) << "no language file" << path;
    const IniFile::Reader reader(path);
    const QSettings &file = reader.settings();
    const int total = boundedTotal(file, typeStr);
    QStringList strings;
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
    const QFileInfoList files = QDir(m_dir).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (SafeName::isValid(file.completeBaseName()))
            codes.append(file.completeBaseName());
    }
    return codes;
}

QString LangTables::filePath(const QString &langCode) const
{
    return m_dir + QLatin1Char('/') + langCode + QStringLiteral(".ini");
}
