#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class SettingsStore;

// The user's named macros: one INI file per macro, <root>/modules/macro/<name>.bin, with group
// "config" (index, total, repeat, did) and one "macro/<i>" string per event ("1,A", "0,50").
// Names become file names, so every operation refuses (false / empty, nothing changed) a name that
// SafeName rejects.
class MacroLibrary
{
public:
    // store, when given, holds the profiles whose macro bindings a rename rewrites.
    explicit MacroLibrary(const QString &root = QStringLiteral("."), SettingsStore *store = nullptr);

    QString macroPath(const QString &name) const;
    bool exists(const QString &name) const;
    // Macro names in the folder, sorted; the user's order is the name list of type 0.
    QStringList fileNames() const;

    // Writes the config group of a new macro (total 0, repeat 1); existing events stay beyond total.
    bool createMacroIni(const QString &name, const QVariant &macroIndex);
    // Replaces the event list and repeat count of an existing macro; false when it does not exist.
    bool saveMacroIni(const QString &name, const QStringList &macros, const QVariant &repeat);
    // The events in order, then the repeat count; empty when the macro does not exist.
    QStringList loadMacroIni(const QString &name) const;
    bool deleteMacroIni(const QString &name);
    // Renames the macro file, then rewrites the bindings naming it in profiles 0-5. Refused, with
    // nothing changed, when the old macro is missing or a macro of the new name exists.
    bool renameMacro(const QString &oldName, const QString &newName);

    // Copies a user's file in as a new macro; never overwrites an existing macro, and refuses a file
    // whose events do not load back.
    bool importMacro(const QString &name, const QString &path);
    bool exportMacro(const QString &name, const QString &path) const;

    // Profiles 0-5 are the ones the profile page can name.
    static constexpr int kBoundProfiles = 6;

private:
    bool checkName(const QString &name) const;

    QString m_dir;
    SettingsStore *m_store;
};
