// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The key names of the current language over the usages of KeyNames: what the macro encoder turns
// names into codes with, so an uploaded macro means the keys the editor showed.
class KeyNameTable
{
public:
    KeyNameTable();

    // Takes a language's "keyCode" table position by position. A shorter table keeps the English
    // names of the missing positions, so no key loses its name to a short language file.
    void setNames(const QStringList &languageNames);
    const QStringList &names() const { return m_names; }

    // The usage of the first position named name; 0 when no key has that name.
    int usageOf(const QString &name) const;

private:
    QStringList m_names;
};
