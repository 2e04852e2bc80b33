// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QSettings;

// What a person changed in one settings file: for each key, the value they were shown and the value
// they want. Applied to the file's content as it is when it is written (under the store lock), it
// writes only what they changed, so that a value another program stored since stays.
class SettingsChanges
{
public:
    // A value wanted as it was shown is no change and is left out.
    void add(const QString &key, const QVariant &shown, const QVariant &wanted);
    bool isEmpty() const { return m_changes.isEmpty(); }
    QStringList keys() const;

    // Writes the changed values into current, the file's present content; keys left as they were
    // shown are not touched.
    void applyTo(QSettings &current) const;

    // What a key holds once a change from shown to wanted is made on top of current.
    //
    // A list changed item by item (wanted as long as shown, and the stored list still that long)
    // takes only the items that differ from what was shown: of eight DPI stages where the person
    // moved one, the other seven keep what is stored now, whoever stored it. An item is one value,
    // or the values that mean one thing together (itemWidth: a colour's red, green and blue), so a
    // colour is never made of two people's halves. Any other change (a single value, a list made
    // longer or shorter, or a stored list whose length changed since) takes the wanted value whole,
    // since nothing tells which of its items the person meant.
    static QVariant merged(const QString &key, const QVariant &current, const QVariant &shown, const QVariant &wanted);
    // What key holds once these changes are made on top of current, its stored value. Where
    // nothing is stored, or a value of another shape (a damaged file), the wanted value is all
    // there is.
    QVariant valueAfter(const QString &key, const QVariant &current) const;

    // How many values of the list key make one item.
    static int itemWidth(const QString &key);

    // Whether two values read the same from a settings file: items and numbers as their text.
    static bool same(const QVariant &a, const QVariant &b);

private:
    struct Change
    {
        QString key;
        QVariant shown;
        QVariant wanted;
    };
    QList<Change> m_changes;
};
