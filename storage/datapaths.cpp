// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapaths.h"

#include "inifile.h"
#include "settingskeys.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>

namespace {
// One mutex guards both chosen paths; an empty string means none has been chosen.
QMutex rootMutex;
QString chosenRoot;
QString chosenFactory;

const QString kModules = QStringLiteral("modules");
} // namespace

QString DataPaths::root()
{
    QMutexLocker lock(&rootMutex);
    // Until a root is set, the working directory is resolved at each call, so it follows any
    // change of it.
    return chosenRoot.isEmpty() ? QDir::currentPath() : chosenRoot;
}

void DataPaths::setRoot(const QString &dir)
{
    // The path is resolved against the working directory outside the lock.
    const QString absolute = QDir::cleanPath(QDir(dir).absolutePath());
    QMutexLocker lock(&rootMutex);
    chosenRoot = absolute;
}

QString DataPaths::factory()
{
    // root() is called before locking because it takes the same mutex, which cannot be locked
    // twice.
    const QString inUse = root();
    QMutexLocker lock(&rootMutex);
    return chosenFactory.isEmpty() ? QDir(inUse).absoluteFilePath(kModules) : chosenFactory;
}

void DataPaths::setFactory(const QString &modulesDir)
{
    const QString absolute = modulesDir.isEmpty() ? QString() : QDir::cleanPath(QDir(modulesDir).absolutePath());
    QMutexLocker lock(&rootMutex);
    chosenFactory = absolute;
}

QString DataPaths::factoryFor(const QString &dataRoot)
{
    const QString absolute = QDir::cleanPath(QDir(dataRoot).absolutePath());
    // Both sides are cleaned absolute paths, so "data/../data" counts as the root "data".
    return absolute == root() ? factory() : QDir(absolute).absoluteFilePath(kModules);
}

QString DataPaths::path(const QString &relative)
{
    return QDir(root()).absoluteFilePath(relative);
}

QString DataPaths::factoryFile(const QString &dataRoot, const QString &relative)
{
    const QString prefix = kModules + QLatin1Char('/');
    // The factory path is itself a modules folder, so "modules/setting/apConfig.bin" becomes
    // setting/apConfig.bin under it.
    const QString inModules = relative.startsWith(prefix) ? relative.mid(prefix.size()) : relative;
    return QDir(factoryFor(dataRoot)).absoluteFilePath(inModules);
}

QString DataPaths::readable(const QString &dataRoot, const QString &relative)
{
    const QFileInfo own(QDir(dataRoot).absoluteFilePath(relative));
    // isSymLink also counts a link to nothing, which exists() reports as absent.
    return own.exists() || own.isSymLink() ? own.absoluteFilePath() : factoryFile(dataRoot, relative);
}

QString DataPaths::deviceTable()
{
    const QString own = apConfig();
    // The data root's own file is used only when it holds the device count key.
    if (IniFile::Reader(own).settings().contains(SettingsKeys::deviceCount))
        return own;
    return factoryFile(root(), kApConfig);
}
