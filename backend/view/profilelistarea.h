// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profilelist.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqml.h>

class myQQuickView;

// The named profiles as the profile dialog and the title's drop-down show them, and the one the
// mouse is on. Naming, adding, importing, exporting and deleting act on the row given and are
// stored at once; a switch and a factory reset go to the mouse first (the view's operations), and
// the profile chosen changes only once the mouse took it.
class ProfileListArea : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ProfileList *rows READ rows CONSTANT)
    // The chosen profile's number and its row (-1 when no row holds it).
    Q_PROPERTY(int active READ active NOTIFY activeChanged)
    Q_PROPERTY(int activeRow READ activeRow NOTIFY activeChanged)

public:
    explicit ProfileListArea(QObject *parent = nullptr);

    ProfileList *rows() { return &m_rows; }
    int active() const { return m_active; }
    int activeRow() const { return m_rows.rowOfNumber(m_active); }

    // The view whose files the area reads and writes and whose operations switch; the area then
    // shows what is stored. An area made by a document takes the view of its engine.
    void setView(myQQuickView *view);

    // Shows the stored rows and the chosen profile.
    Q_INVOKABLE void revert();
    // Each returns whether it changed anything; one that could not be stored says why in a notice.
    // A name no other row has.
    Q_INVOKABLE bool rename(int row, const QString &name);
    // A new row with the factory settings; its row, or -1.
    Q_INVOKABLE int addProfile();
    // A profile file the person picks, as a new row; its row, or -1.
    Q_INVOKABLE int importProfile();
    // The settings of row's profile to a file the person picks.
    Q_INVOKABLE bool exportProfile(int row);
    // Neither the first row nor the chosen one can go.
    Q_INVOKABLE bool deleteProfile(int row);
    // Sends profile `number` to the mouse, and makes it the chosen one once the mouse took it;
    // whichever way it ends, activeChanged says which is chosen. False when it did not start.
    Q_INVOKABLE bool switchTo(int number);
    // Sends the chosen profile's factory settings, and stores them once the mouse took them.
    Q_INVOKABLE bool factoryReset();

    void classBegin() override;
    void componentComplete() override { }

signals:
    void activeChanged();
    // The rows were read again or changed.
    void rowsChanged();

private:
    myQQuickView *view() const;
    void attach(myQQuickView *view);
    void storeRows(const QStringList &stored);
    void switchEnded(int shown);
    // A row for number, once what it holds is stored.
    int appendRow(int number);

    QPointer<myQQuickView> m_view;
    ProfileList m_rows;
    int m_active = 0;
};
