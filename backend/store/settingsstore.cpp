// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsstore.h"

#include "atomicfile.h"
#include "inifile.h"
#include "settingschanges.h"
#include "settingskeys.h"
#include "storelock.h"
#include "storelog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

SettingsStore::SettingsStore(const QString &root)
    : m_root(QDir(root).absolutePath())
    , m_dir(QDir(root).absoluteFilePath(QStringLiteral("modules/setting")))
{
    m_global = open(settingPath(QStringLiteral("apConfig.bin")));
    m_factory = open(factoryProfilePath());
    for (int i = 0; i < kProfileCount; ++i)
        m_profiles.push_back(open(profilePath(i)));
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::settingPath(const QString &file) const
{
    return m_dir + QLatin1Char('/') + file;
}

SettingsStore::File SettingsStore::open(const QString &path) const
{
    if (!QFileInfo(path).isFile())
        qCWarning(lcStore) << "missing settings file" << path << "- its keys read as unset until written";
    return std::make_unique<IniFile::LiveReader>(path);
}

QString SettingsStore::profilePath(int index) const
{
    return settingPath(QStringLiteral("p%1.bin").arg(index + 1));
}

QString SettingsStore::factoryProfilePath() const
{
    return settingPath(QStringLiteral("pD.bin"));
}

const QSettings *SettingsStore::profile(int index) const
{
    return isProfileIndex(index) ? &m_profiles[size_t(index)]->settings() : nullptr;
}

QVariant SettingsStore::getData(const QString &key, bool isRecovery) const
{
    const QSettings *settings = isRecovery ? &m_factory->settings() : currentProfileSettings();
    return settings ? settings->value(key) : QVariant();
}

QVariantList SettingsStore::getDataList(const QString &key, bool isRecovery) const
{
    return listOf(getData(key, isRecovery));
}

bool SettingsStore::setData(const QString &key, const QVariant &data)
{
    return editProfile(m_current, [&](QSettings &settings) { settings.setValue(key, data); });
}

bool SettingsStore::setDataList(const QString &key, const QVariantList &list)
{
    return setData(key, list);
}

bool SettingsStore::writeChanges(int index, const SettingsChanges &changes)
{
    return changes.isEmpty() || editProfile(index, [&](QSettings &settings) { changes.applyTo(settings); });
}

QVariant SettingsStore::getGlobalData(const QString &key) const
{
    return m_global->settings().value(key);
}

bool SettingsStore::setGlobalData(const QString &key, const QVariant &value)
{
    return editGlobal([&](QSettings &settings) { settings.setValue(key, value); });
}

bool SettingsStore::editProfile(int index, const std::function<void(QSettings &)> &change)
{
    if (!isProfileIndex(index))
        return failed(QStringLiteral("there is no profile %1 to write").arg(index));
    return edit(m_profiles[size_t(index)], profilePath(index), change);
}

bool SettingsStore::editGlobal(const std::function<void(QSettings &)> &change)
{
    return edit(m_global, settingPath(QStringLiteral("apConfig.bin")), change);
}

bool SettingsStore::edit(File &file, const QString &path, const std::function<void(QSettings &)> &change)
{
    const StoreLock lock(m_root);
    QString error = lock.error();
    const bool written = lock.ok() && IniFile::update(path, change, &error);
    // Read back either way: a write that failed only at the last step has still replaced the file.
    file = open(path);
    return written || failed(error);
}

bool SettingsStore::replace(File &file, const QString &path, const QString &source)
{
    QByteArray bytes;
    QString error;
    if (!AtomicFile::read(source, &bytes, &error))
        return failed(error);
    return store(file, path, bytes);
}

bool SettingsStore::store(File &file, const QString &path, const QByteArray &bytes)
{
    const QString problem = IniFile::problem(bytes);
    if (!problem.isEmpty())
        return failed(QStringLiteral("%1 not replaced: %2").arg(path, problem));
    const StoreLock lock(m_root);
    QString error = lock.error();
    const bool written = lock.ok() && AtomicFile::write(path, bytes, &error);
    file = open(path);
    return written || failed(error);
}

bool SettingsStore::failed(const QString &error)
{
    m_lastError = error;
    qCDebug(lcStore).noquote() << "settings not written:" << error;
    return false;
}

bool SettingsStore::setCurrentProfile(int profile)
{
    if (!isProfileIndex(profile)) {
        qCWarning(lcStore) << "no profile" << profile << "- the current profile stays" << m_current;
        return false;
    }
    m_current = profile;
    return true;
}

bool SettingsStore::resetApconfig()
{
    return replace(m_global, settingPath(QStringLiteral("apConfig.bin")), settingPath(QStringLiteral("apConfigD.bin")));
}

bool SettingsStore::replaceProfile(int index, const QString &source)
{
    if (!isProfileIndex(index))
        return failed(QStringLiteral("there is no profile %1 to replace").arg(index));
    return replace(m_profiles[size_t(index)], profilePath(index), source);
}

bool SettingsStore::writeProfile(int index, const QByteArray &bytes)
{
    if (!isProfileIndex(index))
        return failed(QStringLiteral("there is no profile %1 to replace").arg(index));
    return store(m_profiles[size_t(index)], profilePath(index), bytes);
}

QVariantList SettingsStore::listOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList:
        return value.toList();
    case QMetaType::QStringList: {
        QVariantList items;
        for (const QString &s : value.toStringList())
            items.append(s);
        return items;
    }
    default:
        return {};
    }
}
