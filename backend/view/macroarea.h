// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "macroevents.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqml.h>

class myQQuickView;

// The macro library as the macro editor edits it: the macros' names in the person's order, and the
// selected macro's events and repeat count. Adding, importing, renaming and deleting a macro act on
// the library at once. An edit of the events or the repeat count makes the area modified until
// save() sends the macro to every button of the current profile that runs it and, once the mouse
// took it, stores it in the library; revert() shows what is stored again.
class MacroArea : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)
    // The selected macro's row, -1 for none.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentRowChanged)
    // The selected macro's events; edits and recordings go to it.
    Q_PROPERTY(MacroEvents *actions READ actions CONSTANT)
    // How many times the macro runs, 1 ... 65535.
    Q_PROPERTY(int repeat READ repeat NOTIFY repeatChanged)
    Q_PROPERTY(bool modified READ modified NOTIFY modifiedChanged)

public:
    static constexpr int kMaxRepeat = 65535;

    explicit MacroArea(QObject *parent = nullptr);

    QStringList names() const { return m_names; }
    int currentRow() const { return m_row; }
    QString currentName() const { return m_names.value(m_row); }
    MacroEvents *actions() { return &m_actions; }
    int repeat() const { return m_repeat; }
    bool modified() const { return m_modified; }

    // The view whose macro library the area edits and whose operations save it; the area then shows
    // what is stored. An area made by a document takes the view of its engine.
    void setView(myQQuickView *view);

    // Shows the stored names and the selected macro as stored, dropping its edits.
    Q_INVOKABLE void revert();
    // Selects a row and shows its macro as stored; the edits of the one selected before go.
    Q_INVOKABLE void select(int row);
    // A repeat count from the field's text; what is not a number runs once, more than the mouse
    // counts runs kMaxRepeat times.
    Q_INVOKABLE void setRepeat(const QString &text);
    // Sends the selected macro to the buttons that run it on the link worker and stores it once the
    // mouse took it (saveFinished). True when the save started; one that did not start or that the
    // mouse did not take (a notice names the step) keeps the edits and emits saveFailed.
    Q_INVOKABLE bool save();

    // Each acts on the library at once; false, with a notice where a file could not be written,
    // when nothing changed. A new macro is empty and selected.
    Q_INVOKABLE bool addMacro();
    // A macro file the person picks, as a new macro before the selected row.
    Q_INVOKABLE bool importMacro();
    // The macro of row to a file the person picks.
    Q_INVOKABLE bool exportMacro(int row);
    // The buttons that ran it get their factory function from whoever holds them (macroDeleted).
    Q_INVOKABLE bool deleteMacro(int row);
    // The profiles' buttons that run the macro keep it under the new name.
    Q_INVOKABLE bool rename(int row, const QString &name);

    void classBegin() override;
    void componentComplete() override { }

signals:
    void namesChanged();
    void currentRowChanged();
    void repeatChanged();
    void modifiedChanged();
    // A save the area started ended: stored (saveFinished), or not, with the edits kept (saveFailed).
    void saveFinished();
    void saveFailed();
    // A macro left the library, or took another name (stored already in every profile).
    void macroDeleted(const QString &name);
    void macroRenamed(const QString &oldName, const QString &newName);

private:
    myQQuickView *view() const;
    void loadMacro();
    void setRow(int row);
    bool storeNames(const QStringList &names);
    void showNames(const QStringList &names);
    // Adds an empty macro or, with a path, the macro of that file as row `row`.
    bool insertMacro(int row, const QString &path);
    void saveEnded(bool done, const QString &name, const QStringList &events, int repeat);
    void updateModified();

    QPointer<myQQuickView> m_view;
    MacroEvents m_actions;
    QStringList m_names;
    int m_row = -1;
    int m_repeat = 1;
    // The selected macro as stored.
    QStringList m_storedEvents;
    int m_storedRepeat = 1;
    bool m_modified = false;
};
