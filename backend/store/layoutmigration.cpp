// SPDX-License-Identifier: GPL-3.0-or-later
#include "layoutmigration.h"

#include "atomicfile.h"
#include "datapaths.h"
#include "inifile.h"
#include "settingskeys.h"
#include "storelock.h"
#include "storelog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Name suffix of the new settings while they are prepared; they are renamed onto apConfig.bin only
// as the last step of migrate.
const char kStagingSuffix[] = ".migrating";

// "<sha256>  <path under modules/>" of the factory files' versions in earlier builds.
QSet<QString> earlierVersions()
{
    // Read from the Qt resource built into the program. Each non-empty, non-comment line is kept
    // whole, hash and path together, so a lookup must match both.
    QFile list(QStringLiteral(":/ospra/earlierfactory.sha256"));
    QSet<QString> known;
    if (!list.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "the earlier factory versions are not built in";
        return known;
    }
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            known.insert(QString::fromLatin1(line.trimmed()));
    }
    return known;
}

// Empty when the file cannot be read.
QByteArray contentOf(const QString &path)
{
    QByteArray bytes;
    return AtomicFile::read(path, &bytes) ? bytes : QByteArray();
}

// A copy the person never changed: the factory's file as it is now, or as an earlier build had it.
bool unchanged(const QString &copy, const QString &factory, const QString &relative, const QSet<QString> &earlier)
{
    QByteArray bytes;
    // A symlink, or a copy that cannot be read, counts as changed and is kept.
    if (!QFileInfo(copy).isFile() || QFileInfo(copy).isSymLink() || !AtomicFile::read(copy, &bytes))
        return false;
    if (QFileInfo(factory).isFile() && contentOf(factory) == bytes)
        return true;
    // The hash is matched together with the relative path, so a file equal to an earlier version
    // of a different factory file is not dropped.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return earlier.contains(hash + QStringLiteral("  ") + relative);
}

// The copies under modules/ that go: pictures the factory has, and unchanged copies of its files.
QStringList droppable(const QString &modules, const QString &factory)
{
    const QSet<QString> earlier = earlierVersions();
    const QDir own(modules);
    QStringList drop;
    // Hidden and system files are walked too, in every subfolder.
    QDirIterator it(modules, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = own.relativeFilePath(path);
        // The settings file is never dropped here; migrate replaces it through the staged copy.
        if (relative == QLatin1String("setting/apConfig.bin"))
            continue;
        const QString shipped = QDir(factory).absoluteFilePath(relative);
        // A picture goes whenever the factory has one at the same relative path, whatever its
        // content; other files go only when unchanged.
        const bool picture = relative.startsWith(QLatin1String("img/")) && QFileInfo::exists(shipped);
        if (picture || unchanged(path, shipped, relative, earlier))
            drop << path;
    }
    return drop;
}

// The application settings as the new kind holds them: the keys that differ from the factory's,
// without the device table. Empty (with *error) when they cannot be read whole.
bool ownSettings(const QString &path, const QString &factoryPath, QByteArray *bytes, QString *error)
{
    // Keys are removed from the reader's QSettings. After sync, the bytes are read back from that
    // QSettings' file, giving the content to stage.
    IniFile::Reader own(path, error);
    if (!own.ok())
        return false;
    const IniFile::Reader factory(factoryPath);
    QSettings &settings = own.settings();
    for (const QString &key : settings.allKeys()) {
        // A key goes when it belongs to the device table, or when the factory holds the same key
        // with an equal value. A key the factory lacks stays, and so does a changed value.
        if (SettingsKeys::inDeviceTable(key) || (factory.settings().contains(key) && factory.settings().value(key) == settings.value(key)))
            settings.remove(key);
    }
    settings.sync();
    if (settings.status() == QSettings::NoError && AtomicFile::read(settings.fileName(), bytes, error))
        return true;
    *error = QStringLiteral("cannot prepare the new content of %1").arg(path);
    return false;
}

bool flushed(const QString &path, QString *error)
{
    // fsync through a read-only descriptor puts the staged bytes on disk before any copy is
    // removed. errno is saved before close can change it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int why = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        *error = QStringLiteral("cannot flush %1 to disk: %2").arg(path, QString::fromLocal8Bit(strerror(why)));
    return synced;
}

bool renamed(const QString &from, const QString &to, QString *error)
{
    // rename replaces apConfig.bin in one step. On failure the staged file is removed, so the next
    // start still finds the old settings with their device table and migrates again.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(strerror(errno)));
    QFile::remove(from);
    return false;
}

} // namespace

bool LayoutMigration::needed(const QString &root)
{
    const QString path = QDir(root).absoluteFilePath(DataPaths::kApConfig);
    // The device count key marks the earlier kind. The new settings lack it, so after a migration
    // this is false and migrate returns at once.
    return IniFile::Reader(path).settings().contains(SettingsKeys::deviceCount);
}

bool LayoutMigration::migrate(const QString &root, const QString &factoryModules, QString *error)
{
    // The lock is held for the whole run. needed() is checked again under it, so a process that
    // waited for the lock finds the work already done.
    const StoreLock lock(root);
    if (!lock.ok()) {
        *error = lock.error();
        return false;
    }
    if (!needed(root))
        return true;
    const QString modules = QDir(root).absoluteFilePath(QStringLiteral("modules"));
    const QString apConfig = QDir(root).absoluteFilePath(DataPaths::kApConfig);
    const QString staged = apConfig + QLatin1String(kStagingSuffix);
    QByteArray settings;
    // Nothing under modules/ is removed until the new settings are staged and flushed. On failure
    // the staged file goes and the folder stays of the earlier kind.
    if (!ownSettings(apConfig, QDir(factoryModules).absoluteFilePath(QStringLiteral("setting/apConfig.bin")), &settings, error)
        || !AtomicFile::stage(staged, settings, error) || !flushed(staged, error)) {
        QFile::remove(staged);
        return false;
    }
    QStringList kept;
    QSet<QString> folders;
    for (const QString &path : droppable(modules, factoryModules)) {
        // A file that cannot be removed is collected and reported at the end; the loop goes on.
        if (!QFile::remove(path))
            kept << path;
        // Every parent folder of a dropped file is collected, up to but not including modules
        // itself. Example: modules/img/a/b.png adds modules/img/a and modules/img.
        for (QString folder = QFileInfo(path).absolutePath(); folder.startsWith(modules + QLatin1Char('/'));
             folder = QFileInfo(folder).absolutePath())
            folders.insert(folder);
    }
    // Folders only copies were in (the pictures') go with them; rmdir leaves any that still hold one.
    QStringList emptied = folders.values();
    // Longest paths first, so a child folder is removed before its parent. rmdir's result is
    // ignored because it fails on any folder still holding a file.
    std::sort(emptied.begin(), emptied.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : std::as_const(emptied))
        ::rmdir(QFile::encodeName(folder).constData());
    // Only now do the settings lose their device table. A crash before this leaves needed() true,
    // and the next start drops the copies that remain.
    if (!renamed(staged, apConfig, error))
        return false;
    qCInfo(lcStore).noquote() << modules << "now holds only what was changed; the factory files are read from" << factoryModules;
    if (kept.isEmpty())
        return true;
    // Each of these still reads as it did; it only hides the factory's next version.
    *error = QStringLiteral("unchanged factory copies could not be removed: %1").arg(kept.join(QLatin1String(", ")));
    return false;
}
