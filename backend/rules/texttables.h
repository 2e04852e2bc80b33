// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

// Pages keep built-in English texts and take a language table over them position by position. A
// table that is shorter than the page, or has empty entries, must not blank the page.
class TextTables : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // builtIn with every non-empty entry of table put at its position; entries beyond builtIn are
    // appended.
    Q_INVOKABLE static QStringList merged(const QStringList &builtIn, const QStringList &table);
};
