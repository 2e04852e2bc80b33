/*
 * Chooses and prepares the directory the program works in. enter resolves a root, creates it,
 * seeds it with the factory module files that factoryModules locates, and makes it the current
 * directory, so relative paths such as modules/... resolve inside it. A failed seed is only
 * reported through error, while a root that cannot be created or entered makes enter return an
 * empty string.
 */
#include "dataroot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const char kApConfig[] = "modules/setting/apConfig.bin";
}

// Looks in the installed share directory above the executable first, then beside it, and takes
// apConfigD.bin as the sign of a factory set. The result is empty when neither has it, and seed
// then copies nothing.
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
    // The executable's directory is used only when its apConfig.bin exists and is writable.
    // Otherwise the platform's app-data location is used.
    const QFileInfo beside(QDir(executableDir).absoluteFilePath(QLatin1String(kApConfig)));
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
    // Running beside the executable can make the target the factory folder itself, and copying it
    // onto itself is skipped.
    if (QDir::cleanPath(source.absolutePath()) == QDir::cleanPath(target.absolutePath()))
        return true;
    bool ok = true;
    QDirIterator it(source.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = target.absoluteFilePath(source.relativeFilePath(from));
        // Files already present are never replaced, so the user's edits survive each start and
        // only missing files are added.
        if (QFileInfo::exists(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(from, to)) {
            ok = false;
            continue;
        }
        // Installed files are read-only; the user's copies must not be.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
    }
    // These folders are made even when the factory set holds no files for them.
    for (const char *dir : {"setting", "macro", "gun", "i18n", "img"})
        QDir().mkpath(target.absoluteFilePath(QLatin1String(dir)));
    return ok;
}

QString DataRoot::enter(const QString &executableDir, const QString &explicitDir, QString *error)
{
    const QString root = resolve(executableDir, explicitDir);
    if (root.isEmpty() || !QDir().mkpath(root)) {
        if (error)
            *error = QStringLiteral("cannot create the data directory '%1'").arg(root);
        return {};
    }
    // A partial seed is reported but doesn't stop the entry; the root is still entered.
    if (!seed(root, factoryModules(executableDir)) && error)
        *error = QStringLiteral("some factory files could not be copied to '%1'").arg(root);
    if (!QDir::setCurrent(root)) {
        if (error)
            *error = QStringLiteral("cannot enter the data directory '%1'").arg(root);
        return {};
    }
    return root;
}
