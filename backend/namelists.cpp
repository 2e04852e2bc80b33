/*
 * Reads and writes the name lists of macros, guns, profiles and the selected gun, all kept in one
 * INI file under the given root. keyOf maps a list type to its key. updataNameList writes a whole
 * list and pads a one-name list with kMarker. names() reads the list back with that padding
 * removed, while getNameList returns the stored values as they are.
 */
#include "namelists.h"

#include "settingsstore.h"
#include "storelog.h"

#include <QDir>
#include <QSettings>

const QString NameLists::kMarker = QStringLiteral("loaderfenwyk");

NameLists::NameLists(const QString &root)
    : m_path(QDir(root).absoluteFilePath(QStringLiteral("modules/setting/name.bin")))
{
}

QString NameLists::keyOf(int type)
{
    static const char *const keys[kTypes] = {"macro/macroName", "gun/gunName", "profile/profileName",
                                             "gun/selectGun"};
    // Any type outside the four keys gives an empty key, which the readers and the writer all
    // treat as no list.
    return type >= 0 && type < kTypes ? QLatin1String(keys[type]) : QString();
}

QVariantList NameLists::getNameList(int type) const
{
    const QString key = keyOf(type);
    if (key.isEmpty())
        return {};
    return SettingsStore::listOf(QSettings(m_path, QSettings::IniFormat).value(key));
}

bool NameLists::updataNameList(int type, QStringList names)
{
    const QString key = keyOf(type);
    if (key.isEmpty()) {
        qCWarning(lcStore) << "no name list of type" << type;
        return false;
    }
    // A one-name list is stored as two entries, e.g. ["Macro1"] is written as ["Macro1", kMarker],
    // and names() strips the marker again.
    if (names.size() == 1)
        names.append(kMarker);
    QSettings settings(m_path, QSettings::IniFormat);
    if (names.isEmpty())
        settings.remove(key);
    else
        settings.setValue(key, names);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        qCWarning(lcStore) << "cannot write" << m_path;
        return false;
    }
    return true;
}

QStringList NameLists::names(int type) const
{
    QStringList list;
    for (const QVariant &v : getNameList(type))
        list.append(v.toString());
    if (list.size() == 2 && list.at(1) == kMarker)
        list.removeLast();
    return list;
}
