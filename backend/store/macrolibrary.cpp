// SPDX-License-Identifier: GPL-3.0-or-later
#include "macrolibrary.h"

#include "atomicfile.h"
#include "filecopy.h"
#include "inifile.h"
#include "macroencoder.h"
#include "namelists.h"
#include "safename.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "storelock.h"
#include "storelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <sys/stat.h>

// The event cap and the encoder's block size must stay equal; changing only one of them fails to
// compile.
static_assert(MacroLibrary::kMaxEvents == MacroEncoder::kBlockSize);

namespace {
const QString kSuffix = QStringLiteral(".bin");

// The events a macro file holds: "config/total" of them, but never more than the device's macro
// block can take (each event is at least one byte of it) nor more than the keys of group "macro".
int boundedTotal(const QSettings &macro, const QString &path)
{
    // Example: total 200 with 150 keys under macro/ gives 128; total 50 with 30 keys gives 30.
    // held counts every key under macro/, whatever its number.
    const qlonglong total = macro.value(QStringLiteral("config/total"), 0).toLongLong();
    qlonglong held = 0;
    for (const QString &key : macro.allKeys())
        held += key.startsWith(QLatin1String("macro/")) ? 1 : 0;
    const qlonglong bound = std::min<qlonglong>(held, MacroLibrary::kMaxEvents);
    if (total > bound) {
        qCWarning(lcStore) << "macro" << path << "announces" << total << "events; at most" << bound
                           << "are there to read";
        return int(bound);
    }
    return int(std::max<qlonglong>(total, 0));
}

// A repeat count as the mouse takes it: a whole number of two bytes.
bool isRepeatCount(const QVariant &value)
{
    bool ok = false;
    // The value is read as text, so 300 and "300" both pass, while "1.5" or an empty value fails.
    const qlonglong repeat = value.toString().toLongLong(&ok);
    return ok && repeat >= 0 && repeat <= MacroEncoder::kMaxRepeat;
}

QString repeatProblem(const QSettings &macro, const QString &path)
{
    // A missing repeat reads as 0, which passes.
    const QVariant repeat = macro.value(QStringLiteral("config/repeat"), QStringLiteral("0"));
    if (isRepeatCount(repeat))
        return {};
    return QStringLiteral("%1: its repeat count '%2' is not 0 to %3")
        .arg(path, repeat.toString())
        .arg(MacroEncoder::kMaxRepeat);
}

// The user may pick any file to import; only one that loads back as a macro's event list is taken,
// so that a picture or a profile never sits in the library under a macro's name.
bool holdsMacro(const QByteArray &bytes, const QString &path)
{
    // The bytes are parsed in memory, before anything is written to the library.
    const IniFile::Reader reader(bytes, path);
    const QSettings &file = reader.settings();
    bool ok = false;
    const qlonglong total = file.value(QStringLiteral("config/total")).toLongLong(&ok);
    // Unlike loading, a missing or non-numeric total, or one above kMaxEvents, is refused here
    // rather than clamped.
    if (!reader.ok() || !ok || total < 0 || total > MacroLibrary::kMaxEvents || !repeatProblem(file, path).isEmpty())
        return false;
    // Each event must be a digit 0 to 4, a comma, then at least one character, as in "1,A"; only
    // the first total events are checked.
    static const QRegularExpression event(QStringLiteral("^[0-4],.+$"));
    for (int i = 0; i < total; ++i) {
        if (!event.match(file.value(QStringLiteral("macro/%1").arg(i)).toString()).hasMatch())
            return false;
    }
    return true;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat one, two;
    // Two paths are one file when device and inode match, as a link made by renameMacro leaves
    // them. A path that cannot be stat-ed never matches.
    return ::stat(QFile::encodeName(a).constData(), &one) == 0 && ::stat(QFile::encodeName(b).constData(), &two) == 0
        && one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}
} // namespace

MacroLibrary::MacroLibrary(const QString &root, SettingsStore *store)
    : m_root(root)
    , m_dir(QDir(root).absoluteFilePath(QStringLiteral("modules/macro")))
    , m_store(store)
{
}

bool MacroLibrary::checkName(const QString &name) const
{
    QString why;
    if (SafeName::isValid(name, &why))
        return true;
    // m_error is mutable, so const lookups such as exists() also record why a name was refused.
    m_error = QStringLiteral("macro name '%1' refused: %2").arg(name, why);
    qCDebug(lcStore).noquote() << m_error;
    return false;
}

bool MacroLibrary::failed(const QString &error) const
{
    // Always returns false, so callers can write return failed(...).
    m_error = error;
    qCDebug(lcStore).noquote() << error;
    return false;
}

QString MacroLibrary::macroPath(const QString &name) const
{
    // No name check here; the operations that take a user's name check it first.
    return m_dir + QLatin1Char('/') + name + kSuffix;
}

bool MacroLibrary::exists(const QString &name) const
{
    return checkName(name) && QFileInfo(macroPath(name)).isFile();
}

QStringList MacroLibrary::fileNames() const
{
    QStringList names;
    // Names found on disk are not checked against SafeName here; reconcile skips the ones it
    // rejects.
    for (const QString &file : QDir(m_dir).entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
        names.append(file.chopped(kSuffix.size()));
    return names;
}

bool MacroLibrary::write(const QString &name, const std::function<void(QSettings &)> &edit)
{
    const StoreLock lock(m_root);
    // The lock's error is taken first so that it is the reason when the lock fails. mkpath creates
    // the folder on the first write. Each step runs only when the one before succeeded.
    QString error = lock.error();
    if (!lock.ok() || !QDir().mkpath(m_dir) || !IniFile::update(macroPath(name), edit, &error))
        return failed(QStringLiteral("macro '%1' not written: %2").arg(name, error));
    return true;
}

bool MacroLibrary::createMacroIni(const QString &name, const QVariant &macroIndex)
{
    if (!checkName(name))
        return false;
    // On an existing file only the config keys are set, so old macro/ keys remain, hidden beyond
    // total 0.
    return write(name, [&](QSettings &macro) {
        macro.setValue(QStringLiteral("config/index"), macroIndex.toUInt());
        macro.setValue(QStringLiteral("config/total"), 0);
        macro.setValue(QStringLiteral("config/repeat"), 1);
        macro.setValue(QStringLiteral("config/did"), -1);
    });
}

bool MacroLibrary::saveMacroIni(const QString &name, const QStringList &macros, const QVariant &repeat)
{
    if (!exists(name))
        return failed(QStringLiteral("no macro '%1' to save").arg(name));
    return write(name, [&](QSettings &macro) {
        // The whole macro group goes first, so events of a longer earlier list do not linger
        // beyond the new total.
        macro.remove(QStringLiteral("macro"));
        macro.setValue(QStringLiteral("config/total"), int(macros.size()));
        macro.setValue(QStringLiteral("config/repeat"), repeat);
        for (int i = 0; i < macros.size(); ++i)
            macro.setValue(QStringLiteral("macro/%1").arg(i), macros.at(i));
    });
}

QStringList MacroLibrary::loadMacroIni(const QString &name) const
{
    m_error.clear();
    // exists() also sets m_error when the name is refused, after this clear.
    if (!exists(name))
        return {};
    const IniFile::Reader reader(macroPath(name));
    const QSettings &macro = reader.settings();
    if (const QString problem = repeatProblem(macro, macroPath(name)); !problem.isEmpty()) {
        failed(QStringLiteral("macro '%1' is damaged: %2").arg(name, problem));
        return {};
    }
    const int total = boundedTotal(macro, macroPath(name));
    QStringList events;
    for (int i = 0; i < total; ++i)
        events.append(macro.value(QStringLiteral("macro/%1").arg(i), QStringLiteral("0")).toString());
    // The repeat count comes last, so the list holds total+1 entries. Example: two events with
    // repeat 3 give ["1,A","0,50","3"].
    events.append(macro.value(QStringLiteral("config/repeat"), QStringLiteral("0")).toString());
    return events;
}

bool MacroLibrary::deleteMacroIni(const QString &name)
{
    if (!exists(name))
        return failed(QStringLiteral("no macro '%1' to delete").arg(name));
    const StoreLock lock(m_root);
    QFile file(macroPath(name));
    // The reason shown is the lock's when the lock failed, otherwise the file's.
    if (!lock.ok() || !file.remove())
        return failed(QStringLiteral("cannot delete %1: %2").arg(file.fileName(), lock.ok() ? file.errorString() : lock.error()));
    return true;
}

bool MacroLibrary::renameMacro(const QString &oldName, const QString &newName)
{
    if (!exists(oldName) || !checkName(newName))
        return failed(QStringLiteral("cannot rename macro '%1' to '%2'").arg(oldName, newName));
    const StoreLock lock(m_root);
    if (!lock.ok())
        return failed(lock.error());
    // Every step leaves a library that reads back whole: the new name first (a second name of the
    // same file, refused when taken), then the bindings and the name list, and the old name last.
    // reconcile() finishes or undoes a rename a crash cut short.
    QString error;
    // The new name becomes a second link to the same file. The link fails when newName exists,
    // before anything else has changed.
    if (!AtomicFile::link(macroPath(oldName), macroPath(newName), &error))
        return failed(QStringLiteral("macro '%1' not renamed: %2").arg(oldName, error));
    NameLists names(m_root);
    // Only list 0, the macros' list, is rewritten, and only when it names oldName.
    QStringList list = names.names(0);
    const qsizetype at = list.indexOf(oldName);
    if (at >= 0)
        list[at] = newName;
    const bool rebound = rebind(oldName, newName);
    if (!rebound || (at >= 0 && !names.updataNameList(0, list))) {
        // why is taken before the undo so its reason survives. The bindings are pointed back and
        // the new link removed, leaving the old state.
        const QString why = rebound ? names.error() : m_store->lastError();
        rebind(newName, oldName);
        QFile::remove(macroPath(newName));
        return failed(QStringLiteral("macro '%1' not renamed: %2").arg(oldName, why));
    }
    // Removing the old name last: when this fails the macro keeps two names on one file, which
    // reconcile() settles.
    QFile old(macroPath(oldName));
    if (!old.remove())
        qCWarning(lcStore) << "renamed, but the old name stays until the next start:" << old.fileName() << old.errorString();
    return true;
}

bool MacroLibrary::rebind(const QString &from, const QString &to)
{
    // Without a store there are no bindings to rewrite, which counts as success.
    if (!m_store)
        return true;
    for (int p = 0; p < kBoundProfiles; ++p) {
        QStringList bound;
        const QSettings *profile = m_store->profile(p);
        // Collects the keys under the macro key group whose value is exactly from; other values in
        // the profile are left alone.
        for (const QString &key : profile->allKeys()) {
            if (key.startsWith(SettingsKeys::macroKeyGroup + QLatin1Char('/')) && profile->value(key).toString() == from)
                bound << key;
        }
        // A profile is written only when it holds a binding. A failed write stops the loop, and
        // profiles before it stay rewritten.
        if (!bound.isEmpty() && !m_store->editProfile(p, [&](QSettings &file) {
                for (const QString &key : std::as_const(bound))
                    file.setValue(key, to);
            }))
            return false;
    }
    return true;
}

bool MacroLibrary::isBound(const QString &name) const
{
    if (!m_store)
        return false;
    for (int p = 0; p < kBoundProfiles; ++p) {
        const QSettings *profile = m_store->profile(p);
        for (const QString &key : profile->allKeys()) {
            if (key.startsWith(SettingsKeys::macroKeyGroup + QLatin1Char('/')) && profile->value(key).toString() == name)
                return true;
        }
    }
    return false;
}

bool MacroLibrary::reconcile()
{
    const StoreLock lock(m_root);
    if (!lock.ok())
        return failed(lock.error());
    NameLists names(m_root);
    // Listed entries keep the list's order; files added below are appended after them.
    const QStringList listed = names.names(0);
    QStringList kept;
    for (const QString &name : listed) {
        if (SafeName::isValid(name) && QFileInfo(macroPath(name)).isFile())
            kept << name;
        else
            qCWarning(lcStore) << "macro list entry without a file dropped:" << name;
    }
    // Files come in name order, so any added entries follow that order.
    for (const QString &name : fileNames()) {
        if (kept.contains(name) || !SafeName::isValid(name))
            continue;
        // A second name of a listed macro is what an unfinished rename leaves: dropped unless a
        // button already runs the macro under it.
        const auto twin = std::find_if(kept.cbegin(), kept.cend(),
                                       [&](const QString &n) { return sameFile(macroPath(n), macroPath(name)); });
        // A second name that a button runs is kept and added to the list instead of being removed.
        if (twin != kept.cend() && !isBound(name)) {
            qCWarning(lcStore) << "unfinished rename undone: removed" << name << "beside" << *twin;
            QFile::remove(macroPath(name));
            continue;
        }
        qCWarning(lcStore) << "macro file missing from the list added to it:" << name;
        kept << name;
    }
    // Writes nothing when the list already agrees. A failed write records the name list's error
    // and returns false.
    return kept == listed || names.updataNameList(0, kept) || failed(names.error());
}

bool MacroLibrary::importMacro(const QString &name, const QString &path)
{
    if (!checkName(name))
        return false;
    QByteArray bytes;
    QString error;
    // The source is read whole and checked before the lock is taken.
    if (!AtomicFile::read(path, &bytes, &error))
        return failed(QStringLiteral("not imported: %1").arg(error));
    if (!holdsMacro(bytes, path))
        return failed(QStringLiteral("not imported, no macro in %1").arg(path));
    const StoreLock lock(m_root);
    error = lock.error();
    // create refuses an existing target, so a name already in use is never overwritten.
    if (!lock.ok() || !QDir().mkpath(m_dir) || !AtomicFile::create(macroPath(name), bytes, &error))
        return failed(QStringLiteral("not imported as macro '%1': %2").arg(name, error));
    return true;
}

bool MacroLibrary::exportMacro(const QString &name, const QString &path) const
{
    if (!exists(name))
        return failed(QStringLiteral("no macro '%1' to export").arg(name));
    QString error;
    // FileCopy::replace overwrites whatever is at path; the library's file is only read.
    return FileCopy::replace(macroPath(name), path, &error) || failed(error);
}
