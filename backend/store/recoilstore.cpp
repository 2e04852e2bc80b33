#include "recoilstore.h"

#include "inifile.h"
#include "settingsstore.h"
#include "storelock.h"
#include "storelog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString kGroup = QStringLiteral("gunData/");
}

RecoilStore::RecoilStore(SettingsStore &store, const QString &root)
    : m_store(store)
    , m_path(QDir(root).absoluteFilePath(QStringLiteral("modules/gun/gunData.bin")))
{
}

bool RecoilStore::hasTable() const
{
    if (QFileInfo(m_path).isFile())
        return true;
    qCWarning(lcStore) << "no recoil table" << m_path;
    return false;
}

bool RecoilStore::write(const QString &removeKey, const QString &key, const QVariantList &value)
{
    if (!hasTable())
        return false;
    const StoreLock lock(m_store.root());
    QString error = lock.error();
    const bool written = lock.ok() && IniFile::update(m_path, [&](QSettings &table) {
        if (!removeKey.isEmpty())
            table.remove(kGroup + removeKey);
        if (!key.isEmpty())
            table.setValue(kGroup + key, value);
    }, &error);
    if (!written)
        qCWarning(lcStore).noquote() << "recoil table not written:" << error;
    return written;
}

bool RecoilStore::mouseSaveGundata(const QString &index, const QVariantList &src6)
{
    if (src6.size() < kFields) {
        qCWarning(lcStore) << "recoil entry" << index << "needs" << kFields << "values, got" << src6.size();
        return false;
    }
    return write(QString(), index, src6.mid(0, kFields));
}

bool RecoilStore::modifyGundata(int modifyType, const QVariantList &src6)
{
    if (modifyType == 0 && !src6.isEmpty())
        return write(src6.at(0).toString(), QString(), {});
    if (modifyType == 1 && src6.size() > kFields)
        return write(src6.at(kFields).toString(), src6.at(0).toString(), src6.mid(1, kFields - 1));
    qCWarning(lcStore) << "recoil change of type" << modifyType << "with" << src6.size() << "values ignored";
    return false;
}

QVariantList RecoilStore::getGunData(const QString &name) const
{
    if (!hasTable())
        return {};
    return SettingsStore::listOf(IniFile::Reader(m_path).settings().value(kGroup + name));
}

QStringList RecoilStore::getGunDataKey() const
{
    if (!hasTable())
        return {};
    IniFile::Reader reader(m_path);
    QSettings &table = reader.settings();
    table.beginGroup(QStringLiteral("gunData"));
    return table.childKeys();
}

QVariant RecoilStore::getXYSensitive(const QString &index) const
{
    const QVariant value = m_store.getData(QStringLiteral("XYSensitive/") + index, false);
    return value.isValid() ? value : QVariant(4);
}

void RecoilStore::setXYSensitive(const QString &index, const QVariant &xyData)
{
    m_store.setData(QStringLiteral("XYSensitive/") + index, xyData);
}

QVariant RecoilStore::getselectGun(const QString &index) const
{
    const QVariant value = m_store.getData(QStringLiteral("selectGun/") + index, false);
    return value.isValid() ? value : QVariant(QString());
}

void RecoilStore::setSelectGun(const QString &index, const QVariant &data)
{
    m_store.setData(QStringLiteral("selectGun/") + index, data);
}
