// SPDX-License-Identifier: GPL-3.0-or-later
#include "keynametable.h"

#include "keynames.h"

#include <QLoggingCategory>

// Messages from setNames go to this category, so a short or long language table can be traced in
// the log.
Q_LOGGING_CATEGORY(lcKeyNames, "ospra.keynames")

KeyNameTable::KeyNameTable()
    : m_names(KeyNames::nameList())
{
}

void KeyNameTable::setNames(const QStringList &languageNames)
{
    if (languageNames.size() != KeyNames::count())
        qCWarning(lcKeyNames) << "key-name table of" << languageNames.size() << "names, expected"
                              << KeyNames::count() << "- the missing positions keep their English names";
    // Starts again from the English table each time, so positions a shorter language table doesn't
    // reach never keep the names of the language set before.
    m_names = KeyNames::nameList();
    for (int i = 0; i < m_names.size() && i < languageNames.size(); ++i)
        m_names[i] = languageNames.at(i);
}

int KeyNameTable::usageOf(const QString &name) const
{
    // indexOf finds the first match, so when two keys share a name the earlier position's usage is
    // used.
    const int position = m_names.indexOf(name);
    return position < 0 ? 0 : KeyNames::usageAt(position);
}
