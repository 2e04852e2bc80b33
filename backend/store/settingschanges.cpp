// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingschanges.h"

#include "settingskeys.h"
#include "settingsstore.h"

#include <QSettings>

namespace {

// Only these two types count as lists, so a plain string is never a list here.
bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

QStringList textOf(const QVariant &value)
{
    // A plain value becomes a one-item text list, so 3 and "3" compare equal.
    if (!isList(value))
        return {value.toString()};
    QStringList items;
    for (const QVariant &item : SettingsStore::listOf(value))
        items << item.toString();
    return items;
}

} // namespace

void SettingsChanges::add(const QString &key, const QVariant &shown, const QVariant &wanted)
{
    // A second change for the same key is kept too; applyTo applies them in order.
    if (!same(shown, wanted))
        m_changes.append({key, shown, wanted});
}

QStringList SettingsChanges::keys() const
{
    QStringList names;
    for (const Change &change : m_changes)
        names << change.key;
    return names;
}

void SettingsChanges::applyTo(QSettings &current) const
{
    for (const Change &change : m_changes)
        current.setValue(change.key, merged(change.key, current.value(change.key), change.shown, change.wanted));
}

QVariant SettingsChanges::valueAfter(const QString &key, const QVariant &current) const
{
    // Only the first change for key is used.
    for (const Change &change : m_changes) {
        if (change.key != key)
            continue;
        const QVariant kept = merged(key, current, change.shown, change.wanted);
        // Falls back to wanted whole when the merge gives nothing or a list whose length differs
        // from wanted's.
        if (!kept.isValid() || SettingsStore::listOf(kept).size() != SettingsStore::listOf(change.wanted).size())
            return change.wanted;
        return kept;
    }
    return current;
}

int SettingsChanges::itemWidth(const QString &key)
{
    // colorValue holds red, green and blue triples, so its 24 values are 8 colours.
    return key == SettingsKeys::colorValue ? 3 : 1;
}

QVariant SettingsChanges::merged(const QString &key, const QVariant &current, const QVariant &shown,
                                 const QVariant &wanted)
{
    if (same(shown, wanted))
        return current;
    const QVariantList before = SettingsStore::listOf(shown);
    const QVariantList after = SettingsStore::listOf(wanted);
    QVariantList now = SettingsStore::listOf(current);
    // An item-by-item merge needs three lists of one length. Shown 8 DPI stages, wanted 8, but 7
    // stored now, takes wanted whole.
    if (!isList(shown) || !isList(wanted) || !isList(current) || before.size() != after.size()
        || now.size() != after.size())
        return wanted;
    const qsizetype width = itemWidth(key);
    for (qsizetype item = 0; item < after.size(); item += width) {
        // qMin keeps a last, shorter item in range: with width 3 and 25 values, the last item is
        // one value.
        const qsizetype end = qMin(item + width, after.size());
        // Shown [1,2,3], wanted [1,9,3] and current [5,2,7] give [5,9,7], since only the middle
        // item changed.
        if (same(before.mid(item, end - item), after.mid(item, end - item)))
            continue;
        for (qsizetype i = item; i < end; ++i)
            now[i] = after.at(i);
    }
    return now;
}

bool SettingsChanges::same(const QVariant &a, const QVariant &b)
{
    // An invalid value and an empty string differ, and so do ["3"] and a plain "3", because
    // validity and list-ness are compared first.
    return a.isValid() == b.isValid() && isList(a) == isList(b) && textOf(a) == textOf(b);
}
