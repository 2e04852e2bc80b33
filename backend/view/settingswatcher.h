// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// Tells when a settings file under <root>/modules/setting changed on disk, whoever wrote it: this
// program or another one (ospractl). Every writer replaces its file by a rename, which the folder's
// watch sees; the files themselves are watched too, for a program that writes one in place. The
// events of one write (a temporary file, then its rename) are told once, from the event loop.
class SettingsWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SettingsWatcher(const QString &root, QObject *parent = nullptr);

signals:
    void changed();

private:
    void watchFiles();

    QString m_folder;
    QFileSystemWatcher m_watcher;
    QTimer m_batch;
};
