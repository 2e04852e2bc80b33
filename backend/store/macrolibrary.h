// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datapaths.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QSettings;

class SettingsStore;

// The user's named macros: one INI file per macro, <root>/modules/macro/<name>.bin, with group
// "config" (index, total, repeat, did) and one "macro/<i>" string per event ("1,A", "0,50").
// Names become file names, so every operation refuses (false / empty, nothing changed) a name that
// SafeName rejects.
class MacroLibrary
{
public:
    // store, when given, holds the profiles whose macro bindings a rename rewrites.
    explicit MacroLibrary(const QString &root = DataPaths::root(), SettingsStore *store = nullptr);

    QString macroPath(const QString &name) const;
    bool exists(const QString &name) const;
    // Macro names in the folder, sorted; the user's order is the name list of type 0.
    QStringList fileNames() const;

    // Writes the config group of a new macro (total 0, repeat 1); existing events stay beyond total.
    bool createMacroIni(const QString &name, const QVariant &macroIndex);
    // Replaces the event list and repeat count of an existing macro; false when it does not exist.
    bool saveMacroIni(const QString &name, const QStringList &macros, const QVariant &repeat);
    // The events in order, then the repeat count; empty when the macro does not exist, or (error()
    // says so) when its repeat count is not one the mouse takes.
    QStringList loadMacroIni(const QString &name) const;
    bool deleteMacroIni(const QString &name);
    // Renames the macro and rewrites the bindings naming it in profiles 0-5 and its entry in the name
    // list. Refused, with nothing changed, when the old macro is missing or a macro of the new name
    // exists. A crash part way leaves both names on one file, which reconcile() settles.
    bool renameMacro(const QString &oldName, const QString &newName);
    // Brings the name list and the macro files together after a crash: list entries without a file
    // are dropped, a file that is only the unused second name of a listed macro is removed, and any
    // other file is added to the list. Writes nothing when they agree.
    bool reconcile();

    // Copies a user's file in as a new macro; never overwrites an existing macro, and refuses a file
    // whose events do not load back.
    bool importMacro(const QString &name, const QString &path);
    bool exportMacro(const QString &name, const QString &path) const;

    // Profiles 0-5 are the ones the profile page can name.
    static constexpr int kBoundProfiles = 6;
    // Each event takes at least one byte of the device's 128-byte macro block.
    static constexpr int kMaxEvents = 128;

    // Why the last operation was refused or failed.
    QString error() const { return m_error; }

private:
    bool checkName(const QString &name) const;
    bool failed(const QString &error) const;
    bool write(const QString &name, const std::function<void(QSettings &)> &edit);
    bool rebind(const QString &from, const QString &to);
    bool isBound(const QString &name) const;

    QString m_root;
    QString m_dir;
    mutable QString m_error;
    SettingsStore *m_store;
};
