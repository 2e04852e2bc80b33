// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

// The names of the HID keyboard usages (and the mouse's own button codes 0xF0-0xF4) as the program
// shows them. The one table both the backend and the QML key-name component read; the UI replaces
// the names by the "keyCode" language table, position by position.
class KeyNames : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList usages READ usageList CONSTANT)
    Q_PROPERTY(QStringList names READ nameList CONSTANT)

public:
    using QObject::QObject;

    static int count();
    static int usageAt(int position);
    static QString nameAt(int position);

    // The usage of the first position named `name`; 0 when none.
    static int usageOf(const QString &name);
    // The name of the first position holding `usage`; empty when none.
    static QString nameOf(int usage);

    static QVariantList usageList();
    static QStringList nameList();
};
