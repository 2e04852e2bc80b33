// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

// The named profiles, shared by the profile dialog and the main window's profile drop-down. Each row
// keeps the number it was created with, and that number names the stored settings the row owns, so
// deleting a row in the middle never hands one row's settings to another. Every change emits
// `changed` with the stored form (name followed by its one-digit number) for the caller to persist.
class ProfileList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TextValueRole = Qt::UserRole + 1, ProfileNoRole };

    static constexpr int kMaxRows = 6;
    static constexpr int kNameTries = 12;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    // Builds the rows from the stored form; returns the row holding number `activeNo` (else 0).
    Q_INVOKABLE int load(const QVariantList &stored, int activeNo);
    Q_INVOKABLE QStringList storedList() const;

    Q_INVOKABLE QString nameAt(int row) const;
    Q_INVOKABLE int numberAt(int row) const;
    Q_INVOKABLE int rowOfNumber(int number) const;

    Q_INVOKABLE QString newName() const;
    Q_INVOKABLE int newNumber() const;
    // Appends the next free profile; returns its number, or -1 on a full list.
    Q_INVOKABLE int append();
    Q_INVOKABLE bool isNameValid(const QString &name) const;
    // Renames only to a name no row has; returns whether the name changed.
    Q_INVOKABLE bool rename(int row, const QString &name);
    Q_INVOKABLE bool canDelete(int row, int activeRow) const;
    Q_INVOKABLE bool remove(int row, int activeRow);

signals:
    void changed(const QStringList &stored);
    void countChanged();

private:
    struct Row {
        QString name;
        int number;
    };
    static bool rowsHave(const QList<Row> &rows, int number);
    void publish();

    QList<Row> m_rows;
};
