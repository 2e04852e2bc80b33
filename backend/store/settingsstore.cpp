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

namespace {
// apConfig.bin holds the application settings and apConfigD.bin is what resetApconfig restores
// them from.
const QString kApConfigFile = QStringLiteral("apConfig.bin");
const QString kApConfigFactoryFile = QStringLiteral("apConfigD.bin");
// The factory profile read by getData with isRecovery and copied by resetProfile.
const QString kFactoryProfileFile = QStringLiteral("pD.bin");

QString profileFile(int index)
{
    // Index 0 maps to p1.bin, so profile files are numbered from one.
    return QStringLiteral("p%1.bin").arg(index + 1);
}
} // namespace

SettingsStore::SettingsStore(const QString &root)
    : m_root(QDir(root).absolutePath())
    , m_dir(QDir(root).absoluteFilePath(QStringLiteral("modules/setting")))
    , m_factoryDir(QDir(DataPaths::factoryFor(root)).absoluteFilePath(QStringLiteral("setting")))
{
    // With a factory folder apart, the root's application settings hold only the person's keys and
    // need not exist.
    if (m_dir == m_factoryDir) {
        // With one folder for both, apConfig.bin is the only application settings file and goes
        // through open() and its warning.
        m_global = open(settingPath(kApConfigFile));
    } else {
        // Built directly, skipping open()'s missing-file warning, since this file need not exist.
        m_global = std::make_unique<IniFile::LiveReader>(settingPath(kApConfigFile));
        m_globalFactory = open(factoryPath(kApConfigFile));
    }
    m_factory = open(settingPath(kFactoryProfileFile), factoryPath(kFactoryProfileFile));
    // One reader per profile, for p1.bin to p10.bin, each with the factory folder's copy as
    // fallback.
    for (int i = 0; i < kProfileCount; ++i)
        m_profiles.push_back(open(ownProfile(i), factoryPath(profileFile(i))));
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::settingPath(const QString &file) const
{
    return m_dir + QLatin1Char('/') + file;
}

QString SettingsStore::factoryPath(const QString &file) const
{
    return m_factoryDir + QLatin1Char('/') + file;
}

SettingsStore::File SettingsStore::open(const QString &path, const QString &fallback) const
{
    // Warns only when neither the file nor its fallback is present; the reader is created either
    // way.
    if (!IniFile::present(path) && (fallback.isEmpty() || !IniFile::present(fallback)))
        qCWarning(lcStore) << "missing settings file" << path << "- its keys read as unset until written";
    return std::make_unique<IniFile::LiveReader>(path, fallback);
}

QString SettingsStore::ownProfile(int index) const
{
    return settingPath(profileFile(index));
}

QString SettingsStore::profilePath(int index) const
{
    // The file the profile reads now: its own once present, else the factory folder's.
    return IniFile::present(ownProfile(index)) ? ownProfile(index) : factoryPath(profileFile(index));
}

QString SettingsStore::factoryProfilePath() const
{
    const QString own = settingPath(kFactoryProfileFile);
    return IniFile::present(own) ? own : factoryPath(kFactoryProfileFile);
}

const QSettings *SettingsStore::profile(int index) const
{
    // Points into the reader held in m_profiles. A write of that profile replaces the reader, so
    // the pointer is valid only until then.
    return isProfileIndex(index) ? &m_profiles[size_t(index)]->settings() : nullptr;
}

QVariant SettingsStore::getData(const QString &key, bool isRecovery) const
{
    // isRecovery reads the factory profile, otherwise the current profile; no settings gives an
    // invalid value.
    const QSettings *settings = isRecovery ? &m_factory->settings() : currentProfileSettings();
    return settings ? settings->value(key) : QVariant();
}

QVariantList SettingsStore::getDataList(const QString &key, bool isRecovery) const
{
    return listOf(getData(key, isRecovery));
}

bool SettingsStore::setData(const QString &key, const QVariant &data)
{
    // Always writes the current profile.
    return editProfile(m_current, [&](QSettings &settings) { settings.setValue(key, data); });
}

bool SettingsStore::setDataList(const QString &key, const QVariantList &list)
{
    return setData(key, list);
}

bool SettingsStore::writeChanges(int index, const SettingsChanges &changes)
{
    // An empty set of changes succeeds without the lock or any write.
    return changes.isEmpty() || editProfile(index, [&](QSettings &settings) { changes.applyTo(settings); });
}

QVariant SettingsStore::getGlobalData(const QString &key) const
{
    const QSettings &own = m_global->settings();
    // The own file wins for any key it holds; other keys come from the factory file when there is
    // one.
    return own.contains(key) || !m_globalFactory ? own.value(key) : m_globalFactory->settings().value(key);
}

bool SettingsStore::setGlobalData(const QString &key, const QVariant &value)
{
    return editGlobal([&](QSettings &settings) { settings.setValue(key, value); });
}

bool SettingsStore::editProfile(int index, const std::function<void(QSettings &)> &change)
{
    if (!isProfileIndex(index))
        return failed(QStringLiteral("there is no profile %1 to write").arg(index));
    // Always writes the root's own file, with the factory copy passed as fallback, even when the
    // profile was read from that copy.
    return edit(m_profiles[size_t(index)], ownProfile(index), change, factoryPath(profileFile(index)));
}

bool SettingsStore::editGlobal(const std::function<void(QSettings &)> &change)
{
    return edit(m_global, settingPath(kApConfigFile), change);
}

bool SettingsStore::edit(File &file, const QString &path, const std::function<void(QSettings &)> &change,
                         const QString &fallback)
{
    const StoreLock lock(m_root);
    QString error = lock.error();
    // error starts as the lock's reason, so a failed lock is reported.
    const bool written = lock.ok() && IniFile::update(path, change, &error, fallback);
    // Read back either way: a write that failed only at the last step has still replaced the file.
    file = open(path, fallback);
    return written || failed(error);
}

bool SettingsStore::replace(File &file, const QString &path, const QString &source, const QString &fallback)
{
    QByteArray bytes;
    QString error;
    // The source is read whole first, so the bytes checked below are the bytes written.
    if (!AtomicFile::read(source, &bytes, &error))
        return failed(error);
    return store(file, path, bytes, fallback);
}

bool SettingsStore::store(File &file, const QString &path, const QByteArray &bytes, const QString &fallback)
{
    // Content that does not parse is refused before the lock is taken, leaving the file untouched.
    const QString problem = IniFile::problem(bytes);
    if (!problem.isEmpty())
        return failed(QStringLiteral("%1 not replaced: %2").arg(path, problem));
    const StoreLock lock(m_root);
    QString error = lock.error();
    const bool written = lock.ok() && AtomicFile::write(path, bytes, &error);
    // The reader is reopened even after a failed write, as in edit.
    file = open(path, fallback);
    return written || failed(error);
}

bool SettingsStore::failed(const QString &error)
{
    // Only the latest failure is kept.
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
    // Only moves where getData and setData go; no file is touched.
    m_current = profile;
    return true;
}

bool SettingsStore::resetApconfig()
{
    const QString own = settingPath(kApConfigFactoryFile);
    const QString source = IniFile::present(own) ? own : factoryPath(kApConfigFactoryFile);
    // When the own and factory folders coincide, the source is copied whole.
    if (settingPath(kApConfigFile) == factoryPath(kApConfigFile))
        return replace(m_global, settingPath(kApConfigFile), source);
    // The device table in use is the factory's; a copy of it here would hide the next package's.
    QString error;
    IniFile::Reader copy(source, &error);
    if (!copy.ok())
        return failed(error);
    QSettings &settings = copy.settings();
    for (const QString &key : settings.allKeys()) {
        // Device-table keys are dropped, so the root's file holds only the person's keys.
        if (SettingsKeys::inDeviceTable(key))
            settings.remove(key);
    }
    settings.sync();
    QByteArray bytes;
    // Syncs the edited settings to their file and reads that file back as the bytes to store;
    // either failure gives one message naming the source.
    if (settings.status() != QSettings::NoError || !AtomicFile::read(settings.fileName(), &bytes, &error))
        return failed(QStringLiteral("cannot prepare the factory settings from %1").arg(source));
    // Stored with no fallback, like every other write of the application settings.
    return store(m_global, settingPath(kApConfigFile), bytes);
}

bool SettingsStore::replaceProfile(int index, const QString &source)
{
    if (!isProfileIndex(index))
        return failed(QStringLiteral("there is no profile %1 to replace").arg(index));
    // The source is read and checked before the profile's own file is written.
    return replace(m_profiles[size_t(index)], ownProfile(index), source, factoryPath(profileFile(index)));
}

bool SettingsStore::writeProfile(int index, const QByteArray &bytes)
{
    if (!isProfileIndex(index))
        return failed(QStringLiteral("there is no profile %1 to replace").arg(index));
    return store(m_profiles[size_t(index)], ownProfile(index), bytes, factoryPath(profileFile(index)));
}

QVariantList SettingsStore::listOf(const QVariant &value)
{
    // Only real lists convert: a plain string, number or invalid value gives an empty list. A
    // one-item list stored as a plain string therefore reads as empty here.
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
