#include "dataroot.h"

#include "datapaths.h"
#include "settingsstore.h"
#include "storelog.h"
#include "systemlanguage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char kStagingSuffix[] = ".seeding";

// The user's copy is created anew, so it is writable whatever the installed file's mode.
bool writeCopy(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "cannot read the factory file" << from << in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(bytes) != bytes.size() || !out.flush()) {
        qCWarning(lcStore) << "cannot copy" << from << "to" << to << in.errorString() << out.errorString();
        out.remove();
        return false;
    }
    return true;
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
    const QFileInfo beside(QDir(executableDir).absoluteFilePath(DataPaths::apConfig()));
    if (beside.exists() && beside.isWritable())
        return QDir(executableDir).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool DataRoot::seed(const QString &root, const QString &factoryModulesDir)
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
    bool ok = true;
    QList<QPair<QString, QString>> staged;
    QDirIterator it(source.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = target.absoluteFilePath(source.relativeFilePath(from));
        if (QFileInfo::exists(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        const QString part = to + QLatin1String(kStagingSuffix);
        if (!writeCopy(from, part)) {
            ok = false;
            continue;
        }
        staged.append({part, to});
    }
    if (!staged.isEmpty() && !syncFileSystem(target.absolutePath()))
        ok = false;
    for (const auto &[part, to] : std::as_const(staged)) {
        if (!QFile::rename(part, to)) {
            qCWarning(lcStore) << "cannot name the factory copy" << to;
            QFile::remove(part);
            ok = false;
        }
    }
    for (const char *dir : {"setting", "macro", "gun", "i18n", "img"})
        QDir().mkpath(target.absoluteFilePath(QLatin1String(dir)));
    return ok;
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
    const bool fresh = !QFileInfo::exists(QDir(root).absoluteFilePath(DataPaths::apConfig()));
    if (!seed(root, factoryModules(executableDir)) && error)
        *error = QStringLiteral("some factory files could not be copied to '%1'").arg(root);
    if (!QDir::setCurrent(root)) {
        if (error)
            *error = QStringLiteral("cannot enter the data directory '%1'").arg(root);
        return {};
    }
    if (fresh && !settleLanguage(root) && error)
        *error = QStringLiteral("the system's language could not be stored in '%1'").arg(root);
    return root;
}
