// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets.h"

#include <QDir>
#include <QUrl>

QString Assets::imageRoot() const
{
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("modules/img/"))).toString();
}
