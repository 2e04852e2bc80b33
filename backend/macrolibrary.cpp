/*
 * Keeps the macros as INI files named name.bin under root/modules/macro. Each call that takes a
 * name checks it with SafeName::isValid, through checkName or exists, before building a path. A
 * file holds config/total and the event strings macro/0 ... macro/total-1: createMacroIni writes
 * an empty macro, saveMacroIni replaces its events, and loadMacroIni reads them back. Renaming
 * also rewrites the button bindings held in SettingsStore's profiles.
 */
#include "macrolibrary.h"

#include "filecopy.h"
#include "safename.h"
#include "settingsstore.h"
#include "storelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {
const QString kSuffix = QStringLiteral(".bin");

// The user may pick any file to import; only one that loads back as a macro's event list is taken,
// so that a picture or a profile never sits in the library under a macro's name.
bool holdsMacro(const QString &path)
{
    const QSettings file(path, QSettings::IniFormat);
    bool ok = false;
    // total must parse as a non-negative integer. A missing key fails toInt, so a file without
    // config/total is refused.
    const int total = file.value(QStringLiteral("config/total")).toInt(&ok);
    if (file.status() != QSettings::NoError || !ok || total < 0)
        return false;
    // Each event must be a type 0 ... 4, a comma, then non-empty info. A total of 0 passes, so an
    // empty macro can be imported.
    static const QRegularExpression event(QStringLiteral("^[0-4],.+$"));
    for (int i = 0; i < total; ++i) {
        if (!event.match(file.value(QStringLiteral("macro/%1").arg(i)).toString()).hasMatch())
            return false;
    }
    return true;
}
} // namespace

MacroLibrary::MacroLibrary(const QString &root, SettingsStore *store)
    : m_dir(QDir(root).absoluteFilePath(QStringLiteral("modules/macro")))
    , m_store(store)
{
}

bool MacroLibrary::checkName(const QString &name) const
{
    QString why;
    if (SafeName::isValid(name, &why))
        return true;
    qCWarning(lcStore) << "macro name refused:" << why << name;
    return false;
}

QString MacroLibrary::macroPath(const QString &name) const
{
    // No name check here; the callers check before calling.
    return m_dir + QLatin1Char('/') + name + kSuffix;
}

bool MacroLibrary::exists(const QString &name) const
{
    // False for a refused name without touching the disk, and false for a directory of that name.
    return checkName(name) && QFileInfo(macroPath(name)).isFile();
}

QStringList MacroLibrary::fileNames() const
{
    QStringList names;
    for (const QString &file : QDir(m_dir).entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
        names.append(file.chopped(kSuffix.size()));
    return names;
}

bool MacroLibrary::createMacroIni(const QString &name, const QVariant &macroIndex)
{
    if (!checkName(name))
        return false;
    QDir().mkpath(m_dir);
    QSettings macro(macroPath(name), QSettings::IniFormat);
    macro.setValue(QStringLiteral("config/index"), macroIndex.toUInt());
    macro.setValue(QStringLiteral("config/total"), 0);
    macro.setValue(QStringLiteral("config/repeat"), 1);
    macro.setValue(QStringLiteral("config/did"), -1);
    macro.sync();
    if (macro.status() != QSettings::NoError) {
        qCWarning(lcStore) << "cannot write macro" << macroPath(name);
        return false;
    }
    return true;
}

bool MacroLibrary::saveMacroIni(const QString &name, const QStringList &macros, const QVariant &repeat)
{
    // exists is required, so saving never creates a file; createMacroIni must come first.
    if (!exists(name)) {
        qCWarning(lcStore) << "no macro" << name << "to save";
        return false;
    }
    QSettings macro(macroPath(name), QSettings::IniFormat);
    // Removing the whole macro group first drops events beyond the new total. Saving 3 events over
    // 5 leaves no macro/3 or macro/4.
    macro.remove(QStringLiteral("macro"));
    macro.setValue(QStringLiteral("config/total"), int(macros.size()));
    macro.setValue(QStringLiteral("config/repeat"), repeat);
    for (int i = 0; i < macros.size(); ++i)
        macro.setValue(QStringLiteral("macro/%1").arg(i), macros.at(i));
    macro.sync();
    if (macro.status() != QSettings::NoError) {
        qCWarning(lcStore) << "cannot write macro" << macroPath(name);
        return false;
    }
    return true;
}

QStringList MacroLibrary::loadMacroIni(const QString &name) const
{
    if (!exists(name))
        return {};
    const QSettings macro(macroPath(name), QSettings::IniFormat);
    // A file without config/total loads as no events.
    const int total = macro.value(QStringLiteral("config/total"), 0).toInt();
    QStringList events;
    for (int i = 0; i < total; ++i)
        events.append(macro.value(QStringLiteral("macro/%1").arg(i), QStringLiteral("0")).toString());
    // The repeat count is appended as the last entry, so the list holds total + 1 strings and its
    // last one isn't an event.
    events.append(macro.value(QStringLiteral("config/repeat"), QStringLiteral("0")).toString());
    return events;
}

bool MacroLibrary::deleteMacroIni(const QString &name)
{
    if (!exists(name)) {
        qCWarning(lcStore) << "no macro" << name << "to delete";
        return false;
    }
    QFile file(macroPath(name));
    // exists already refused directories, so remove is tried only on a regular file.
    if (!file.remove()) {
        qCWarning(lcStore) << "cannot delete" << file.fileName() << file.errorString();
        return false;
    }
    return true;
}

bool MacroLibrary::renameMacro(const QString &oldName, const QString &newName)
{
    if (!exists(oldName) || !checkName(newName)) {
        qCWarning(lcStore) << "cannot rename macro" << oldName << "to" << newName;
        return false;
    }
    // Bindings are rewritten only once the file has its new name, so a refused rename leaves every
    // button on a macro that exists.
    QFile file(macroPath(oldName));
    if (!file.rename(macroPath(newName))) {
        qCWarning(lcStore) << "cannot rename macro" << oldName << "to" << newName << file.errorString();
        return false;
    }
    // Without a store only the file is renamed.
    if (!m_store)
        return true;
    // Each button slot in every bound profile's mouseMacroKey group that names the old macro is
    // pointed at the new name; other slots stay.
    for (int p = 0; p < kBoundProfiles; ++p) {
        QSettings *profile = m_store->profile(p);
        profile->beginGroup(QStringLiteral("mouseMacroKey"));
        for (const QString &slot : profile->childKeys()) {
            if (profile->value(slot).toString() == oldName)
                profile->setValue(slot, newName);
        }
        profile->endGroup();
    }
    return true;
}

bool MacroLibrary::importMacro(const QString &name, const QString &path)
{
    if (!checkName(name))
        return false;
    if (!holdsMacro(path)) {
        qCWarning(lcStore) << "not imported, no macro in" << path;
        return false;
    }
    // The macro folder may not exist yet on a fresh root.
    QDir().mkpath(m_dir);
    // copyNew refuses to overwrite an existing macro of that name.
    return FileCopy::copyNew(path, macroPath(name));
}

bool MacroLibrary::exportMacro(const QString &name, const QString &path) const
{
    if (!exists(name)) {
        qCWarning(lcStore) << "no macro" << name << "to export";
        return false;
    }
    // The export overwrites whatever is already at path.
    return FileCopy::replace(macroPath(name), path);
}
