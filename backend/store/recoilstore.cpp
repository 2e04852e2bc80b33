// SPDX-License-Identifier: GPL-3.0-or-later
#include "recoilstore.h"

#include "inifile.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "storelock.h"
#include "storelog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// Keys are the group name, a slash and the identifier, so callers pass bare identifiers.
const QString kGroup = SettingsKeys::gunDataGroup + QLatin1Char('/');
const QString kFile = QStringLiteral("modules/gun/gunData.bin");
}

RecoilStore::RecoilStore(SettingsStore &store, const QString &root)
    : m_store(store)
    , m_path(QDir(root).absoluteFilePath(kFile))
    , m_factory(DataPaths::factoryFile(root, kFile))
{
}

QString RecoilStore::source() const
{
    // The own table is used once present, otherwise the factory table, for reads and for hasTable
    // alike.
    return IniFile::present(m_path) ? m_path : m_factory;
}

bool RecoilStore::hasTable() const
{
    // The table counts as present when the file source() picks is a regular file.
    if (QFileInfo(source()).isFile())
        return true;
    qCWarning(lcStore) << "no recoil table" << m_path;
    return false;
}

// Records and logs the reason and always returns false, so callers can return its result directly.
bool RecoilStore::failed(const QString &error)
{
    m_error = error;
    qCDebug(lcStore).noquote() << error;
    return false;
}

// An empty removeKey skips the removal and an empty key skips the write, so one call deletes, adds
// or renames. The removal runs first, so a rename to the same name ends with the entry written.
bool RecoilStore::write(const QString &removeKey, const QString &key, const QVariantList &value)
{
    if (!hasTable())
        return failed(QStringLiteral("recoil table not written: there is no %1").arg(m_path));
    const StoreLock lock(m_store.root());
    QString error = lock.error();
    const bool written = lock.ok() && IniFile::update(m_path, [&](QSettings &table) {
        if (!removeKey.isEmpty())
            table.remove(kGroup + removeKey);
        if (!key.isEmpty())
            table.setValue(kGroup + key, value);
    }, &error, m_factory);
    // error starts as the lock's reason, so a failed lock is reported without update running.
    return written || failed(QStringLiteral("recoil table not written: ") + error);
}

bool RecoilStore::mouseSaveGundata(const QString &index, const QVariantList &src6)
{
    // Five values are refused; seven values store only the first six.
    if (src6.size() < kFields)
        return failed(QStringLiteral("recoil entry %1 needs %2 values, got %3").arg(index).arg(kFields).arg(src6.size()));
    return write(QString(), index, src6.mid(0, kFields));
}

bool RecoilStore::modifyGundata(int modifyType, const QVariantList &src6)
{
    // Type 0 needs only the name in src6[0].
    if (modifyType == 0 && !src6.isEmpty())
        return write(src6.at(0).toString(), QString(), {});
    // Type 1 needs at least seven values: it removes src6[6] and writes src6[1] to src6[5] under
    // src6[0].
    if (modifyType == 1 && src6.size() > kFields)
        return write(src6.at(kFields).toString(), src6.at(0).toString(), src6.mid(1, kFields - 1));
    // Any other type, or too few values, writes nothing and sets error().
    return failed(QStringLiteral("recoil change of type %1 with %2 values ignored").arg(modifyType).arg(src6.size()));
}

QVariantList RecoilStore::getGunData(const QString &name) const
{
    if (!hasTable())
        return {};
    // Empty when the entry is missing or not stored as a list.
    return SettingsStore::listOf(IniFile::Reader(source()).settings().value(kGroup + name));
}

QStringList RecoilStore::getGunDataKey() const
{
    if (!hasTable())
        return {};
    IniFile::Reader reader(source());
    QSettings &table = reader.settings();
    // childKeys gives only the group's direct keys, that is, the bare entry identifiers.
    table.beginGroup(SettingsKeys::gunDataGroup);
    return table.childKeys();
}

QString RecoilStore::entryProblem(const QString &id, const QVariantList &entry) const
{
    // The size is checked first, so the field indexes below are in range.
    if (entry.size() != kFields)
        return QStringLiteral("%1 is damaged: entry %2 holds %3 values, not %4").arg(m_path, id).arg(entry.size()).arg(kFields);
    struct Field
    {
        int at;
        const char *name;
        int low;
        int high;
    };
    // Indexes 0 and 1 (name and key) are not range-checked. The bounds are inclusive, and Y may be
    // negative, from -64 to 64.
    static const Field fields[] = {{2, "period", kMinPeriod, kMaxPeriod},
                                   {3, "X compensation", 0, kMaxX},
                                   {4, "Y compensation", -kMaxY, kMaxY},
                                   {5, "shot count", 0, kMaxTimes}};
    for (const Field &f : fields) {
        bool ok = false;
        // The text is trimmed, so " 12 " reads as 12; text that is not a whole number fails.
        const qlonglong value = entry.at(f.at).toString().trimmed().toLongLong(&ok);
        if (!ok || value < f.low || value > f.high)
            return QStringLiteral("%1 is damaged: the %2 of entry %3 is '%4', not %5 to %6")
                .arg(m_path, QLatin1String(f.name), id, entry.at(f.at).toString())
                .arg(f.low)
                .arg(f.high);
    }
    return {};
}

QVariant RecoilStore::getXYSensitive(const QString &index) const
{
    // false reads the current profile rather than the factory profile; a missing key reads as 4.
    const QVariant value = m_store.getData(SettingsKeys::xySensitive(index), false);
    return value.isValid() ? value : QVariant(4);
}

bool RecoilStore::setXYSensitive(const QString &index, const QVariant &xyData)
{
    return m_store.setData(SettingsKeys::xySensitive(index), xyData);
}

QVariant RecoilStore::getselectGun(const QString &index) const
{
    const QVariant value = m_store.getData(SettingsKeys::gunOfSlot(index), false);
    // A missing key reads as an empty string.
    return value.isValid() ? value : QVariant(QString());
}

bool RecoilStore::setSelectGun(const QString &index, const QVariant &data)
{
    // Writes the current profile under the store lock; a failure is kept as the store's
    // lastError().
    return m_store.setData(SettingsKeys::gunOfSlot(index), data);
}
