// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapaths.h"

#include <QDir>
#include <QMutex>

namespace {
QMutex rootMutex;
QString chosenRoot;
} // namespace

QString DataPaths::root()
{
    QMutexLocker lock(&rootMutex);
    return chosenRoot.isEmpty() ? QDir::currentPath() : chosenRoot;
}

void DataPaths::setRoot(const QString &dir)
{
    const QString absolute = QDir::cleanPath(QDir(dir).absolutePath());
    QMutexLocker lock(&rootMutex);
    chosenRoot = absolute;
}

QString DataPaths::path(const QString &relative)
{
    return QDir(root()).absoluteFilePath(relative);
}
