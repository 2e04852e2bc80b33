// SPDX-License-Identifier: GPL-3.0-or-later
#include "namelists.h"

#include "inifile.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "storelock.h"
#include "storelog.h"

#include <QDir>
#include <QSettings>

// Pads a one-name list to two items on write. names() strips it only when it is the second of
// exactly two items.
const QString NameLists::kMarker = QStringLiteral("loaderfenwyk");

namespace {
const QString kFile = QStringLiteral("modules/setting/name.bin");
}

NameLists::NameLists(const QString &root)
    : m_root(root)
    , m_path(QDir(root).absoluteFilePath(kFile))
    , m_factory(DataPaths::factoryFile(root, kFile))
{
}

QString NameLists::keyOf(int type)
{
    // Indexed by type: 0 macro, 1 gun, 2 profile, 3 selected gun names. The array length is
    // kTypes, so the range check below matches it.
    static const QString *const keys[kTypes] = {&SettingsKeys::macroNames, &SettingsKeys::gunNames,
                                                &SettingsKeys::profileNames, &SettingsKeys::selectedGunNames};
    // A type outside 0 to 3 yields an empty key, which both callers treat as no such list.
    return type >= 0 && type < kTypes ? *keys[type] : QString();
}

QVariantList NameLists::getNameList(int type) const
{
    const QString key = keyOf(type);
    if (key.isEmpty())
        return {};
    // The root's own file is read once it is present; until then the factory copy is read.
    const QString source = IniFile::present(m_path) ? m_path : m_factory;
    return SettingsStore::listOf(IniFile::Reader(source).settings().value(key));
}

bool NameLists::updataNameList(int type, QStringList names)
{
    const QString key = keyOf(type);
    if (key.isEmpty()) {
        qCWarning(lcStore) << "no name list of type" << type;
        return false;
    }
    // A single name is padded, so ["A"] is stored as ["A", kMarker] and reads back as a list
    // rather than a plain string.
    if (names.size() == 1)
        names.append(kMarker);
    const StoreLock lock(m_root);
    // error starts as the lock's reason, so a lock that failed is reported even though update
    // never runs.
    QString error = lock.error();
    if (lock.ok() && IniFile::update(m_path, [&](QSettings &settings) {
            if (names.isEmpty())
                settings.remove(key);
            else
                settings.setValue(key, names);
        }, &error, m_factory))
        return true;
    // Only the latest failure is kept; a success leaves an earlier reason in place.
    m_error = error;
    qCDebug(lcStore).noquote() << "name list not written:" << error;
    return false;
}

QStringList NameLists::names(int type) const
{
    QStringList list;
    for (const QVariant &v : getNameList(type))
        list.append(v.toString());
    // Only a two-item list ending in the marker is unpadded: ["A", kMarker] gives ["A"].
    if (list.size() == 2 && list.at(1) == kMarker)
        list.removeLast();
    return list;
}
