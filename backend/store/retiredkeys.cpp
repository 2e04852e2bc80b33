// SPDX-License-Identifier: GPL-3.0-or-later
#include "retiredkeys.h"

#include "datapaths.h"
#include "inifile.h"
#include "storelock.h"
#include "storelog.h"

#include <QDir>
#include <QSettings>

namespace {

// The retired keys the file holds, as KEY=VALUE for the log; empty when it holds none.
QStringList heldIn(const QSettings &settings)
{
    QStringList held;
    // Only keys present are listed, in kMouseDescription order, with list values joined by ", ".
    for (const QString &key : RetiredKeys::kMouseDescription) {
        if (settings.contains(key))
            held << QStringLiteral("%1=%2").arg(key, settings.value(key).toStringList().join(QLatin1String(", ")));
    }
    return held;
}

bool retireFrom(const QString &path, QString *error)
{
    QStringList held;
    // The keys are found inside the update from the content being rewritten, so the log names what
    // was actually removed.
    const bool stored = IniFile::update(path, [&held](QSettings &settings) {
        held = heldIn(settings);
        for (const QString &key : RetiredKeys::kMouseDescription)
            settings.remove(key);
    }, error);
    // Logged only after the file was stored.
    if (stored)
        qCInfo(lcStore).noquote() << path << "no longer holds the mouse's description, which ships with the program:"
                                  << held.join(QLatin1String("; ")) << "taken out";
    return stored;
}

} // namespace

bool RetiredKeys::retire(const QString &root, QString *error)
{
    const QDir dir(root);
    QStringList holding;
    // Both the root's application settings and their factory copy are checked, without the lock.
    for (const QString &relative : {DataPaths::kApConfig, DataPaths::kApConfigFactory}) {
        const QString path = dir.absoluteFilePath(relative);
        if (!heldIn(IniFile::Reader(path).settings()).isEmpty())
            holding << path;
    }
    // Most starts find nothing to do and take no lock.
    if (holding.isEmpty())
        return true;
    // The lock is taken only when a file needs rewriting. error must not be null here, since the
    // lock's reason is written through it unchecked.
    const StoreLock lock(root);
    if (!lock.ok()) {
        *error = lock.error();
        return false;
    }
    // Stops at the first file that fails; a file already rewritten stays rewritten.
    for (const QString &path : std::as_const(holding)) {
        if (!retireFrom(path, error))
            return false;
    }
    return true;
}
