/*
 * Keeps the application settings, the factory profile and the ten profile files open as INI-format
 * QSettings under modules/setting of the given root, and reads the four device flags from the
 * application settings once at construction. Profile reads and writes go to whichever file
 * m_current selects, or to the factory file when isRecovery is set. Replacing a file syncs its
 * open settings first, copies the new file over it with FileCopy::replace, and only then reopens
 * it. sync flushes the application settings and the ten profiles, but not the factory file.
 */
#include "settingsstore.h"

#include "filecopy.h"
#include "storelog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

// The folder is made absolute once, so every later path stays the same even if the working
// directory changes.
SettingsStore::SettingsStore(const QString &root)
    : m_dir(QDir(root).absoluteFilePath(QStringLiteral("modules/setting")))
{
    m_global = open(settingPath(QStringLiteral("apConfig.bin")));
    m_factory = open(factoryProfilePath());
    // Profile i opens p(i+1).bin, so the vector index is the profile index: m_profiles[0] is
    // p1.bin.
    for (int i = 0; i < kProfileCount; ++i)
        m_profiles.push_back(open(profilePath(i)));
    // These flags are copied only here, so later setGlobalData calls or a resetApconfig leave them
    // unchanged.
    m_isColorful = getGlobalData(QStringLiteral("mouse/isColorful")).toBool();
    m_isGun = getGlobalData(QStringLiteral("mouse/isGun")).toBool();
    m_icType = getGlobalData(QStringLiteral("mouse/icType")).toString();
    m_is55328 = getGlobalData(QStringLiteral("mouse/is55328")).toBool();
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::settingPath(const QString &file) const
{
    return m_dir + QLatin1Char('/') + file;
}

std::unique_ptr<QSettings> SettingsStore::open(const QString &path) const
{
    // A missing file only logs a warning; the QSettings still opens, reads every key as unset, and
    // creates the file when a write is synced.
    if (!QFileInfo(path).isFile())
        qCWarning(lcStore) << "missing settings file" << path << "- its keys read as unset until written";
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString SettingsStore::profilePath(int index) const
{
    return settingPath(QStringLiteral("p%1.bin").arg(index + 1));
}

QString SettingsStore::factoryProfilePath() const
{
    return settingPath(QStringLiteral("pD.bin"));
}

QSettings *SettingsStore::profile(int index) const
{
    return isProfileIndex(index) ? m_profiles[size_t(index)].get() : nullptr;
}

QVariant SettingsStore::getData(const QString &key, bool isRecovery) const
{
    // m_current can only hold an index that setCurrentProfile accepted, which is 0 from the start.
    const QSettings *settings = isRecovery ? m_factory.get() : currentProfileSettings();
    return settings ? settings->value(key) : QVariant();
}

QVariantList SettingsStore::getDataList(const QString &key, bool isRecovery) const
{
    return listOf(getData(key, isRecovery));
}

void SettingsStore::setData(const QString &key, const QVariant &data)
{
    if (QSettings *settings = currentProfileSettings())
        settings->setValue(key, data);
}

void SettingsStore::setDataList(const QString &key, const QVariantList &list)
{
    setData(key, list);
}

QVariant SettingsStore::getGlobalData(const QString &key) const
{
    return m_global->value(key);
}

void SettingsStore::setGlobalData(const QString &key, const QVariant &value)
{
    m_global->setValue(key, value);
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
    // The path is taken before the settings object is released, because it is needed to reopen the
    // same file.
    const QString path = m_global->fileName();
    // Pending writes go to the old file first, so releasing its settings cannot write them into
    // the new one.
    m_global->sync();
    if (!FileCopy::replace(settingPath(QStringLiteral("apConfigD.bin")), path)) {
        qCWarning(lcStore) << "application settings not reset";
        return false;
    }
    m_global.reset();
    m_global = open(path);
    return true;
}

bool SettingsStore::replaceProfile(int index, const QString &source)
{
    if (!isProfileIndex(index)) {
        qCWarning(lcStore) << "no profile" << index << "to replace";
        return false;
    }
    std::unique_ptr<QSettings> &slot = m_profiles[size_t(index)];
    // The same order as in resetApconfig: pending writes reach the old file before the slot is
    // released.
    slot->sync();
    if (!FileCopy::replace(source, profilePath(index))) {
        qCWarning(lcStore) << "profile" << index << "not replaced";
        return false;
    }
    // The slot is reopened only after a successful copy; until then the old settings object still
    // serves its cached values.
    slot.reset();
    slot = open(profilePath(index));
    return true;
}

bool SettingsStore::sync()
{
    bool ok = true;
    // Every file is flushed even after one fails, and any single failure makes the whole result
    // false.
    auto flush = [&ok](QSettings &settings) {
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            qCWarning(lcStore) << "cannot write" << settings.fileName();
            ok = false;
        }
    };
    flush(*m_global);
    for (const auto &settings : m_profiles)
        flush(*settings);
    return ok;
}

QVariantList SettingsStore::listOf(const QVariant &value)
{
    // Only real list types give items; any other type, a plain string included, gives an empty
    // list.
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
