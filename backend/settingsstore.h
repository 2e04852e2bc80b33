#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

class QSettings;

// The application settings file (apConfig.bin), the factory profile (pD.bin) and the ten profile
// files (p1.bin ... p10.bin) under <root>/modules/setting, kept open for the store's lifetime, and
// the current profile index that the profile reads and writes address.
// A missing key reads as an invalid QVariant, never as 0 or "". Profile indexes outside 0-9 are
// refused: nothing is written and reads are invalid.
class SettingsStore
{
public:
    static constexpr int kProfileCount = 10;

    explicit SettingsStore(const QString &root = QStringLiteral("."));
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // isRecovery reads the factory profile instead of the current one.
    QVariant getData(const QString &key, bool isRecovery) const;
    // A stored list of two or more values gives its items; anything else an empty list.
    QVariantList getDataList(const QString &key, bool isRecovery) const;
    void setData(const QString &key, const QVariant &data);
    void setDataList(const QString &key, const QVariantList &list);

    QVariant getGlobalData(const QString &key) const;
    void setGlobalData(const QString &key, const QVariant &value);

    // Refused (index unchanged) outside 0-9.
    bool setCurrentProfile(int profile);
    int currentProfile() const { return m_current; }

    // Replaces apConfig.bin by the factory copy apConfigD.bin. The four device flags keep the values
    // read at construction. On failure the current file and its open settings stay.
    bool resetApconfig();

    // Copies of the device flags, read once at construction.
    bool isColorful() const { return m_isColorful; }
    bool isGun() const { return m_isGun; }
    QString icType() const { return m_icType; }
    bool is55328() const { return m_is55328; }

    static bool isProfileIndex(int index) { return index >= 0 && index < kProfileCount; }
    // The open settings of a profile file; nullptr outside 0-9.
    QSettings *profile(int index) const;
    QSettings *currentProfileSettings() const { return profile(m_current); }
    QString profilePath(int index) const;
    QString factoryProfilePath() const;

    // Replaces profile file `index` by a copy of `source` and reopens its settings, so the next
    // read sees the new content. On failure the file and its open settings stay as they were.
    bool replaceProfile(int index, const QString &source);

    // Writes pending changes of every open settings file; false (logged) when one could not be written.
    bool sync();

    // A settings value as a list: a stored list gives its items, anything else is empty.
    static QVariantList listOf(const QVariant &value);

private:
    QString settingPath(const QString &file) const;
    std::unique_ptr<QSettings> open(const QString &path) const;

    QString m_dir;
    std::unique_ptr<QSettings> m_global;
    std::unique_ptr<QSettings> m_factory;
    std::vector<std::unique_ptr<QSettings>> m_profiles;
    int m_current = 0;
    bool m_isColorful = false;
    bool m_isGun = false;
    QString m_icType;
    bool m_is55328 = false;
};
