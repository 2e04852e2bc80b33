// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataroot.h"

#include "datapaths.h"
#include "inifile.h"
#include "layoutmigration.h"
#include "retiredkeys.h"
#include "settingsstore.h"
#include "storelog.h"
#include "systemlanguage.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString g_explicitRoot;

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

bool DataRoot::settleLanguage(const QString &root)
{
    SettingsStore store(root);
    return SystemLanguage::settle(store);
}

QString DataRoot::enter(const QString &executableDir, const QString &explicitDir, QString *error)
{
    const QString root = resolve(executableDir, explicitDir);
    const QDir dir(root);
    for (const char *folder : {"modules/setting", "modules/macro", "modules/gun"}) {
        if (root.isEmpty() || !dir.mkpath(QLatin1String(folder))) {
            if (error)
                *error = QStringLiteral("cannot create the data directory '%1'").arg(root);
            return {};
        }
    }
    const QString factory = factoryModules(executableDir);
    // Only the default folder was filled with copies by earlier versions; a folder named with
    // --data-dir may bring its own factory files (a portable or test root) and is used as it is.
    if (explicitDir.isEmpty() && !factory.isEmpty() && QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("modules"))) != factory
        && LayoutMigration::needed(root)) {
        if (QString why; !LayoutMigration::migrate(root, factory, &why) && error)
            *error = QStringLiteral("the data directory '%1' was not moved to the shared factory files: %2").arg(root, why);
    }
    // A first start: settings that name no language yet. A later file without a language (damaged,
    // or edited by hand) is read as it is, so that a reading command never writes.
    const bool fresh = !IniFile::present(dir.absoluteFilePath(DataPaths::kApConfig));
    DataPaths::setRoot(root);
    DataPaths::setFactory(factory);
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
