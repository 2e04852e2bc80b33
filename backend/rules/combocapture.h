// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// Collects a key combination from key presses: any of the eight modifiers and up to two other keys.
// The text names the keys in the order they were taken, joined by " + ".
class ComboCapture : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)

public:
    using QObject::QObject;

    QString text() const { return m_names.join(QStringLiteral(" + ")); }
    bool isEmpty() const { return m_names.isEmpty(); }

    Q_INVOKABLE void clear();
    // Takes a pressed key named `name`. A key already taken is not taken again, so a held key's
    // auto-repeat neither fills the second place nor repeats its name.
    Q_INVOKABLE void press(int usage, const QString &name);
    // The combination entry: 0x02, the modifier bits, the first and the second key.
    Q_INVOKABLE QVariantList entry() const;

signals:
    void changed();

private:
    int m_modifiers = 0;
    int m_keys[2] = {0, 0};
    int m_keyCount = 0;
    QStringList m_names;
};
