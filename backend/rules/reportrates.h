// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

// The report-rate rows and the polling interval in milliseconds the mouse takes for each.
class ReportRates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList rows READ rows CONSTANT)

public:
    using QObject::QObject;

    static QStringList rows();
    // The interval of stored row `index`; an index outside the rows sends the fastest rate.
    Q_INVOKABLE static int interval(int index);
};
