// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataroot.h"

#include "datapaths.h"
#include "atomicfile.h"
#include "profilefiles.h"
#include "retiredkeys.h"
#include "settingsstore.h"
#include "storelock.h"
#include "storelog.h"
#include "systemlanguage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char kStagingSuffix[] = ".seeding";

QString g_explicitRoot;

// The profiles among the factory files (p1.bin ... and pD.bin).
bool isProfileFile(const QString &path)
{
    static const QRegularExpression profile(QStringLiteral("/setting/p([0-9]+|D)\\.bin$"));
    return profile.match(path).hasMatch();
}

// The user's copy is created anew, so it is writable whatever the installed file's mode. A factory
// profile is checked as an imported one is: an emptied or damaged one is not copied.
bool writeCopy(const QString &from, const QString &to, QString *error)
{
    QByteArray bytes;
    QString why;
    if (AtomicFile::read(from, &bytes, &why) && isProfileFile(from))
        why = ProfileFiles::contentProblem(bytes, from);
    if (why.isEmpty() && AtomicFile::stage(to, bytes, &why))
        return true;
    qCWarning(lcStore).noquote() << QStringLiteral("cannot copy %1 to %2: %3").arg(from, to, why);
    if (error->isEmpty())
        *error = why;
    return false;
}

// A name the user's root has already, even as a link to nothing: seeding never replaces it.
bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The staged copy takes its name only where nothing has it yet: a file or a link put there meanwhile
// keeps it.
bool nameCopy(const QString &part, const QString &to)
{
    const QByteArray staged = QFile::encodeName(part);
    const bool named = ::link(staged.constData(), QFile::encodeName(to).constData()) == 0;
    const int why = errno;
    ::unlink(staged.constData());
    if (!named)
        qCWarning(lcStore) << "cannot name the factory copy" << to << strerror(why);
    return named;
}

bool syncFileSystem(const QString &dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::syncfs(fd) == 0;
    const int why = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        qCWarning(lcStore) << "cannot flush the factory copies under" << dir << "to disk:" << strerror(why);
    return synced;
}

// Copies each factory file (first) to its missing place (second) in the user's root; *error takes
// the first reason one was not copied.
bool copyMissing(const QString &root, const QList<QPair<QString, QString>> &missing, QString *error)
{
    // Two programs starting at once on a new root would take each other's staging names.
    const StoreLock lock(root);
    if (!lock.ok()) {
        *error = lock.error();
        return false;
    }
    bool ok = true;
    QList<QPair<QString, QString>> staged;
    for (const auto &[from, to] : std::as_const(missing)) {
        if (taken(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        const QString part = to + QLatin1String(kStagingSuffix);
        if (!writeCopy(from, part, error)) {
            ok = false;
            continue;
        }
        staged.append({part, to});
    }
    if (!staged.isEmpty() && !syncFileSystem(QDir(root).absoluteFilePath(QStringLiteral("modules"))))
        ok = false;
    for (const auto &[part, to] : std::as_const(staged))
        ok = nameCopy(part, to) && ok;
    if (!ok && error->isEmpty())
        *error = QStringLiteral("a copy was not written whole or not named");
    return ok;
}

} // namespace

QString DataRoot::factoryModules(const QString &executableDir)
{
    const QString installed = QDir(executableDir).absoluteFilePath(QStringLiteral("../share/ospra/modules"));
    if (QFileInfo(installed + QStringLiteral("/setting/apConfigD.bin")).exists())
        return QDir::cleanPath(installed);
    const QString beside = QDir(executableDir).absoluteFilePath(QStringLiteral("modules"));
    if (QFileInfo(beside + QStringLiteral("/setting/apConfigD.bin")).exists())
        return QDir::cleanPath(beside);
    return {};
}

QString DataRoot::resolve(const QString &executableDir, const QString &explicitDir)
{
    if (!explicitDir.isEmpty())
        return QDir(explicitDir).absolutePath();
    const QFileInfo beside(QDir(executableDir).absoluteFilePath(DataPaths::kApConfig));
    if (beside.exists() && beside.isWritable())
        return QDir(executableDir).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool DataRoot::seed(const QString &root, const QString &factoryModulesDir, QString *error)
{
    if (factoryModulesDir.isEmpty())
        return true;
    const QDir source(factoryModulesDir);
    const QDir target(QDir(root).absoluteFilePath(QStringLiteral("modules")));
    if (QDir::cleanPath(source.absolutePath()) == QDir::cleanPath(target.absolutePath()))
        return true;
    // A first start copies a hundred-odd files. Each is written under a staging name, all of them are
    // made durable with one filesystem sync, and only then do they take their names: a crash leaves a
    // whole file or none, without a disk flush per file (which made a first start take half a second).
    QList<QPair<QString, QString>> missing;
    QDirIterator it(source.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = target.absoluteFilePath(source.relativeFilePath(from));
        if (!taken(to))
            missing.append({from, to});
    }
    for (const char *dir : {"setting", "macro", "gun", "i18n", "img"})
        QDir().mkpath(target.absoluteFilePath(QLatin1String(dir)));
    QString why;
    if (missing.isEmpty() || copyMissing(root, missing, &why))
        return true;
    if (error)
        *error = why;
    return false;
}

bool DataRoot::settleLanguage(const QString &root)
{
    SettingsStore store(root);
    return SystemLanguage::settle(store);
}

QString DataRoot::enter(const QString &executableDir, const QString &explicitDir, QString *error)
{
    const QString root = resolve(executableDir, explicitDir);
    if (root.isEmpty() || !QDir().mkpath(root)) {
        if (error)
            *error = QStringLiteral("cannot create the data directory '%1'").arg(root);
        return {};
    }
    // Only settings seeded just now are a first start: a later file without a language (damaged, or
    // edited by hand) is read as it is, so that a reading command never writes.
    const bool fresh = !QFileInfo::exists(QDir(root).absoluteFilePath(DataPaths::kApConfig));
    QString why;
    if (!seed(root, factoryModules(executableDir), &why) && error)
        *error = QStringLiteral("some factory files could not be copied to '%1': %2").arg(root, why);
    DataPaths::setRoot(root);
    // Settings an earlier version wrote: the keys are not read, so a failure costs nothing but the
    // warning.
    if (QString kept; !RetiredKeys::retire(root, &kept))
        qCWarning(lcStore).noquote() << "the mouse's former description stays in the settings:" << kept;
    if (fresh && !settleLanguage(root) && error)
        *error = QStringLiteral("the system's language could not be stored in '%1'").arg(root);
    g_explicitRoot = explicitDir.isEmpty() ? QString() : root;
    return root;
}

QString DataRoot::explicitRoot()
{
    return g_explicitRoot;
}
