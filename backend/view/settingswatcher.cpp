// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingswatcher.h"

#include <QDir>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcView)

SettingsWatcher::SettingsWatcher(const QString &root, QObject *parent)
    : QObject(parent)
    , m_folder(QDir(root).absoluteFilePath(QStringLiteral("modules/setting")))
{
    // A zero-interval single shot folds every event before the loop runs again into one changed
    // signal; start restarts a running timer, so a temporary file and its rename count once.
    m_batch.setSingleShot(true);
    m_batch.setInterval(0);
    connect(&m_batch, &QTimer::timeout, this, [this] {
        // Files are watched again first, so a file a rename just put in place is covered before
        // anyone reacts.
        watchFiles();
        emit changed();
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_batch, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_batch, qOverload<>(&QTimer::start));
    // Without the folder's watch, renamed files go unnoticed until the next start.
    if (!m_watcher.addPath(m_folder))
        qCWarning(lcView).noquote() << "cannot watch" << m_folder
                                    << "- changes other programs make to the settings show after a restart";
    watchFiles();
}

// A file replaced by a rename is a new file: its watch ended with the old one.
void SettingsWatcher::watchFiles()
{
    const QStringList watched = m_watcher.files();
    QStringList added;
    for (const QFileInfo &file : QDir(m_folder).entryInfoList({QStringLiteral("*.bin")}, QDir::Files)) {
        // Only *.bin files not yet watched are added, so repeated passes add no duplicates.
        if (!watched.contains(file.absoluteFilePath()))
            added << file.absoluteFilePath();
    }
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}
