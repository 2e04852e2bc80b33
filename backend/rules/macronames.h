// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// The rules of the editor's macro list: what a new macro is called, when the list is full, which
// renames are taken.
class MacroNames : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr int kMaxMacros = 100;

    // The stored name list as rows. A library holding one macro besides the vendor's "loaderfenwyk"
    // entry shows just that macro.
    Q_INVOKABLE static QStringList rows(const QVariantList &stored);
    // "Macro_" and the first of 0-99 no row uses; empty when the list holds kMaxMacros rows.
    Q_INVOKABLE static QString nextName(const QStringList &names);
    // Whether the row oldName may take newName: a changed name no other row has, fit to be a file
    // name.
    Q_INVOKABLE static bool canRename(const QStringList &names, const QString &oldName,
                                      const QString &newName);
};
