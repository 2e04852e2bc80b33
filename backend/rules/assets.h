// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// Where the documents find the artwork. It is rendered beside the executable, not compiled in: it
// lives in the factory folder's img (DataPaths::factory()).
class Assets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString imageRoot READ imageRoot CONSTANT)

public:
    using QObject::QObject;

    // A file URL ending in a slash.
    QString imageRoot() const;
};
