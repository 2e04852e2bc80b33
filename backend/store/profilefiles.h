// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class SettingsStore;

// Whole-profile file operations on the store's ten profile files: export to a file, import from a
// file, reset to the factory profile, copy one profile over another. Each replacement reopens the
// profile's settings, so the current profile sees the new content at once; none changes the
// current profile index or sends anything to the mouse. Every operation returns false (and logs why)
// when it changed nothing.
class ProfileFiles
{
public:
    explicit ProfileFiles(SettingsStore &store)
        : m_store(store)
    {
    }

    // On failure *error, when given, names the file and the reason.
    bool exportProfile(int profile, const QString &path, QString *error = nullptr);
    // Refuses (false, profile untouched) a file that does not load back as a profile.
    bool importProfile(int profile, const QString &path);
    // Why the file at path cannot be a profile, for the person; empty when it can.
    static QString profileProblem(const QString &path);
    // The same for content already read from path.
    static QString contentProblem(const QByteArray &bytes, const QString &path);
    // Takes the factory profile only when it passes the import's check; on failure *error, when
    // given, names the file and the reason.
    bool resetProfile(int profile, QString *error = nullptr);
    // Copies the file of profile srcprofile, as numbered, over profile destprofile.
    bool copyProfile(int destprofile, int srcprofile);

private:
    // The content of the file at path, read once so that what was checked is what is stored; false
    // (with the reason in *problem) when it is no profile.
    static bool readProfile(const QString &path, QByteArray *bytes, QString *problem);

    SettingsStore &m_store;
};
