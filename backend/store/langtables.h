// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datapaths.h"
#include <QString>
#include <QStringList>

// The language files <root>/modules/i18n/<code>.ini (UTF-8): one group per page section, "total"
// strings under the keys "0", "1", .... A language file the root lacks is the factory's.
class LangTables
{
public:
    // The most strings one table may announce; the largest shipped one holds 133.
    static constexpr int kMaxStrings = 1024;

    explicit LangTables(const QString &root = DataPaths::root());

    // The section's strings in slot order; a missing key leaves an empty string at its slot, a
    // missing file, section or total (or a code that is not a plain name) gives an empty list.
    QStringList getLangStrings(const QString &typeStr, const QString &langCode) const;
    // Whether langCode is a plain name with a file.
    bool hasLanguage(const QString &langCode) const;
    // The codes of every language with a file, the data root's or the factory's, in the order of their names.
    QStringList languages() const;

private:
    QString filePath(const QString &langCode) const;

    QString m_dir;
    QString m_factoryDir;
};
