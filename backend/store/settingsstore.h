// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datapaths.h"
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QSettings;
class SettingsChanges;
namespace IniFile {
class LiveReader;
}

// The application settings file (apConfig.bin), the factory profile (pD.bin) and the ten profile
// files (p1.bin ... p10.bin) under <root>/modules/setting, kept open for the store's lifetime, and
// the current profile index that the profile reads and writes address.
// A profile file the root lacks is read from the factory folder (DataPaths::factoryFor) and written
// to the root on its first change; the application settings are read key by key, the root's value
// first, so that the root holds only the keys the person set.
// A missing key reads as an invalid QVariant, never as 0 or "". Profile indexes outside 0-9 are
// refused: nothing is written and reads are invalid.
// Every write goes to the file at once, under the data root's lock, as a change to the file's
// current content; a failed write returns false, keeps the file whole and is kept in lastError().
// Reads see the files as they are on disk, changes by ospractl included.
class SettingsStore
{
public:
    static constexpr int kProfileCount = 10;

    explicit SettingsStore(const QString &root = DataPaths::root());
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // isRecovery reads the factory profile instead of the current one.
    QVariant getData(const QString &key, bool isRecovery) const;
    // A stored list of two or more values gives its items; anything else an empty list.
    QVariantList getDataList(const QString &key, bool isRecovery) const;
    bool setData(const QString &key, const QVariant &data);
    bool setDataList(const QString &key, const QVariantList &list);
    // Stores in profile file `index` only what a person changed, on top of what the file holds when
    // the lock is taken (SettingsChanges). Nothing changed writes nothing.
    bool writeChanges(int index, const SettingsChanges &changes);

    QVariant getGlobalData(const QString &key) const;
    bool setGlobalData(const QString &key, const QVariant &value);

    // Refused (index unchanged) outside 0-9.
    bool setCurrentProfile(int profile);
    int currentProfile() const { return m_current; }

    // Replaces apConfig.bin by the factory copy apConfigD.bin (without its device table where the
    // factory's apConfig.bin holds the one in use); the mouse's caps stay those of the last device
    // check. On failure the current file and its open settings stay.
    bool resetApconfig();

    static bool isProfileIndex(int index) { return index >= 0 && index < kProfileCount; }
    // The settings of a profile file as last read; nullptr outside 0-9.
    const QSettings *profile(int index) const;
    const QSettings *currentProfileSettings() const { return profile(m_current); }
    // Changes profile file `index` (or apConfig.bin) with edit and reads it again.
    bool editProfile(int index, const std::function<void(QSettings &)> &edit);
    bool editGlobal(const std::function<void(QSettings &)> &edit);
    // The files a read of a profile or of the factory profile takes: the root's, else the factory's.
    QString profilePath(int index) const;
    QString factoryProfilePath() const;

    // Replaces profile file `index` by a copy of `source` and reopens its settings, so the next
    // read sees the new content. On failure the file and its open settings stay as they were.
    bool replaceProfile(int index, const QString &source);
    // The same with the new content already read.
    bool writeProfile(int index, const QByteArray &bytes);

    // False when a write since construction failed; lastError() names the file and the step.
    bool allWritten() const { return m_lastError.isEmpty(); }
    QString lastError() const { return m_lastError; }
    QString root() const { return m_root; }

    // A settings value as a list: a stored list gives its items, anything else is empty.
    static QVariantList listOf(const QVariant &value);

private:
    using File = std::unique_ptr<IniFile::LiveReader>;

    QString settingPath(const QString &file) const;
    QString factoryPath(const QString &file) const;
    QString ownProfile(int index) const;
    File open(const QString &path, const QString &fallback = QString()) const;
    bool edit(File &file, const QString &path, const std::function<void(QSettings &)> &edit,
              const QString &fallback = QString());
    bool replace(File &file, const QString &path, const QString &source, const QString &fallback = QString());
    bool store(File &file, const QString &path, const QByteArray &bytes, const QString &fallback = QString());
    bool failed(const QString &error);

    QString m_root;
    QString m_dir;
    QString m_factoryDir;
    File m_global;
    // The factory's application settings, when the factory folder is apart from the root.
    File m_globalFactory;
    File m_factory;
    std::vector<File> m_profiles;
    QString m_lastError;
    int m_current = 0;
};
