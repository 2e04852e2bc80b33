// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datapaths.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class SettingsStore;

// The recoil ("gun") table shared by all profiles, <root>/modules/gun/gunData.bin: group "gunData",
// one list per entry [name, key, period, x, y, times] under the caller's identifier. The table is
// shipped and never created here: without the file writes do nothing and reads are empty. Until the
// person changes it, the factory's table is read.
// Also the per-profile XY sensitivity and recoil selection keys of the current profile.
class RecoilStore
{
public:
    static constexpr int kFields = 6;
    // What the mouse takes for an entry's numbers: the fire period in its key matrix byte, the
    // compensation and shot count in the bytes of a recoil slot.
    static constexpr int kMinPeriod = 4;
    static constexpr int kMaxPeriod = 90;
    static constexpr int kMaxX = 255;
    static constexpr int kMaxY = 64;
    static constexpr int kMaxTimes = 255;

    RecoilStore(SettingsStore &store, const QString &root = DataPaths::root());

    bool hasTable() const;
    // Stores the first six values; refused when fewer are given.
    bool mouseSaveGundata(const QString &index, const QVariantList &src6);
    // Type 0 removes the entry named src6[0]; type 1 moves the entry src6[6] to the name src6[0]
    // holding src6[1..5]. Anything else, or a list too short for the type, changes nothing.
    bool modifyGundata(int modifyType, const QVariantList &src6);
    QVariantList getGunData(const QString &name) const;
    QStringList getGunDataKey() const;
    // Why the stored entry `id` cannot go to the mouse, naming the file, the field and its value;
    // empty when it can.
    QString entryProblem(const QString &id, const QVariantList &entry) const;

    // Defaults when the current profile lacks the key: 4, and "".
    QVariant getXYSensitive(const QString &index) const;
    // These two write the current profile: a failure is the store's lastError().
    bool setXYSensitive(const QString &index, const QVariant &xyData);
    QVariant getselectGun(const QString &index) const;
    bool setSelectGun(const QString &index, const QVariant &data);

    // Why the last change of the table failed: the step and the file.
    QString error() const { return m_error; }

private:
    bool write(const QString &removeKey, const QString &key, const QVariantList &value);
    bool failed(const QString &error);
    // The file a read takes: the root's own table, else the factory's.
    QString source() const;

    SettingsStore &m_store;
    QString m_path;
    QString m_factory;
    QString m_error;
};
