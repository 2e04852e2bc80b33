// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datapaths.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

// The four user-ordered name lists of <root>/modules/setting/name.bin: 0 macro names, 1 recoil entry
// names, 2 profile rows (name followed by the profile number digit), 3 recoil selections.
// A list of one name is stored with kMarker appended: the settings format cannot tell a one-item
// list from a plain string, and the pages drop the marker again when reading. Until the person
// changes a list, the factory's name.bin is read.
class NameLists
{
public:
    static constexpr int kTypes = 4;
    static const QString kMarker;

    explicit NameLists(const QString &root = DataPaths::root());

    // The stored list, marker included; empty when absent or for a type other than 0-3.
    QVariantList getNameList(int type) const;
    // An empty list removes the key. False (nothing written; error() says why) for a type other than
    // 0-3 or a failed write.
    bool updataNameList(int type, QStringList names);
    QString error() const { return m_error; }

    // The list as the pages show it: strings, without a trailing marker of a one-name list.
    QStringList names(int type) const;

    static QString keyOf(int type);

private:
    QString m_root;
    QString m_path;
    QString m_factory;
    QString m_error;
};
