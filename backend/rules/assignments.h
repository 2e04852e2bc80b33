// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// The button pages' rules: the functions a button can take as four assignment values, the labels
// they show, and the checks the pages apply before editing or sending them. Entries cross to the
// documents as lists of four integers; a choice is a map with the entry (`code`) and the slot of its
// text in the dialog's language table (`slot`).
class Assignments : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList mouseChoices READ mouseChoices CONSTANT)
    Q_PROPERTY(QVariantList dpiChoices READ dpiChoices CONSTANT)
    Q_PROPERTY(QVariantList gunChoices READ gunChoices CONSTANT)
    Q_PROPERTY(QVariantList mediaChoices READ mediaChoices CONSTANT)
    Q_PROPERTY(QVariantList windowsChoices READ windowsChoices CONSTANT)
    Q_PROPERTY(QVariantList shortcutChoices READ shortcutChoices CONSTANT)
    Q_PROPERTY(QVariantList builtInMatrix READ builtInMatrix CONSTANT)
    Q_PROPERTY(int positions READ positions CONSTANT)
    Q_PROPERTY(int macroCode READ macroCode CONSTANT)
    Q_PROPERTY(QStringList texts READ texts CONSTANT)

public:
    using QObject::QObject;

    static constexpr int kPositions = 16;
    static constexpr int kMacro = 0x04;

    static QVariantList mouseChoices();
    static QVariantList dpiChoices();
    static QVariantList gunChoices();
    static QVariantList mediaChoices();
    static QVariantList windowsChoices();
    static QVariantList shortcutChoices();
    // The 16 entries the pages hold before anything has been loaded.
    static QVariantList builtInMatrix();
    static int positions() { return kPositions; }
    static int macroCode() { return kMacro; }
    // The assignment dialog's built-in English texts: what a language table without a text keeps. The
    // key panel labels its rows with them before the dialog is ever built.
    static QStringList texts();

    // The label of `entry`. `texts` is the dialog's language table, `keyNames` the key names in the
    // order of KeyNames' usages, `macroName` the name stored for the entry's macro slot.
    Q_INVOKABLE static QString label(const QVariantList &entry, const QStringList &texts,
                                     const QStringList &keyNames, const QString &macroName);
    // An entry as the pages hold it: four integers in their low 8 bits, missing values 0. Stored
    // entries come back from the settings files as texts.
    Q_INVOKABLE static QVariantList entry(const QVariantList &stored);
    // The macro slot an entry runs, or -1 when it is no macro.
    Q_INVOKABLE static int macroSlot(const QVariantList &entry);
    // A fire key: `rateText` is the rate field's text ("10ms", "45MS"), `timesText` the repeat count.
    Q_INVOKABLE static QVariantList fireKey(int usage, const QString &rateText,
                                            const QString &timesText);
    // The rate field's text for a handle position of its slider.
    Q_INVOKABLE static QString rateText(int handleX);
    // A macro entry running slot `position` in `mode`.
    Q_INVOKABLE static QVariantList macro(int mode, int position);
    Q_INVOKABLE static bool sameCode(const QVariantList &a, const QVariantList &b);
    // The position in `choices` (one of the choice lists above) of the choice that shows `entry`,
    // the one whose label the entry gets; -1 when none does.
    Q_INVOKABLE static int choiceOf(const QVariantList &choices, const QVariantList &entry);
    // True when `position` holds the only left-button entry of `matrix` (a list of entries): the
    // pages refuse to edit it there, so the mouse always keeps a left button.
    Q_INVOKABLE static bool isOnlyLeftButton(const QVariantList &matrix, int position);
    // The flat list of 64 values the device upload takes, from 16 entries.
    Q_INVOKABLE static QVariantList flatten(const QVariantList &matrix);
    // The fire periods of the three selected guns: `selected` the gun indexes, `guns` the gun
    // table's rows (name, key, period, ...). A gun that is missing gives the default period 10.
    Q_INVOKABLE static QVariantList gunPeriods(const QVariantList &selected, const QVariantList &guns);
};
