// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets.h"

#include "datapaths.h"

#include <QUrl>

QString Assets::imageRoot() const
{
    // Adds /img/ to the factory folder, then converts the path to a URL.
    return QUrl::fromLocalFile(DataPaths::factory() + QStringLiteral("/img/")).toString();
}
