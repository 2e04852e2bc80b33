// SPDX-License-Identifier: GPL-3.0-or-later
#include "profilelist.h"

#include "namelists.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProfileList, "ospra.profiles")

int ProfileList::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant ProfileList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row &r = m_rows[index.row()];
    // DisplayRole also gives the name, so plain views show it.
    if (role == TextValueRole || role == Qt::DisplayRole)
        return r.name;
    if (role == ProfileNoRole)
        return r.number;
    return {};
}

QHash<int, QByteArray> ProfileList::roleNames() const
{
    return {{TextValueRole, "textValue"}, {ProfileNoRole, "profileNo"}};
}

int ProfileList::load(const QVariantList &stored, int activeNo)
{
    QStringList entries;
    for (const QVariant &v : stored)
        entries << v.toString();
    // As with the macro list, the marker is dropped only as the second of exactly two entries.
    if (entries.size() == 2 && entries[1] == NameLists::kMarker)
        entries.removeLast();

    QList<Row> rows;
    for (const QString &e : std::as_const(entries)) {
        bool ok = false;
        // The last character is the profile number, and the rest is the name: "Work3" gives "Work"
        // and 3.
        const int number = e.right(1).toInt(&ok);
        // Too short, non-digit, out-of-range and repeated numbers are skipped. The first entry
        // with a number keeps it.
        if (e.size() < 2 || !ok || number >= kMaxRows || rowsHave(rows, number)) {
            qCWarning(lcProfileList) << "profile list entry skipped:" << e;
            continue;
        }
        // Rows past kMaxRows are not read.
        if (rows.size() == kMaxRows) {
            qCWarning(lcProfileList) << "profile list holds more than" << kMaxRows << "entries";
            break;
        }
        rows.append({e.chopped(1), number});
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
    emit countChanged();
    const int active = rowOfNumber(activeNo);
    // The row of the active profile, or row 0 when no row has that number.
    return active < 0 ? 0 : active;
}

bool ProfileList::rowsHave(const QList<Row> &rows, int number)
{
    for (const Row &r : rows) {
        if (r.number == number)
            return true;
    }
    return false;
}

QStringList ProfileList::storedList() const
{
    QStringList out;
    for (const Row &r : m_rows)
        out << r.name + QString::number(r.number);
    return out;
}

QString ProfileList::nameAt(int row) const
{
    return row >= 0 && row < count() ? m_rows[row].name : QString();
}

int ProfileList::numberAt(int row) const
{
    return row >= 0 && row < count() ? m_rows[row].number : -1;
}

int ProfileList::rowOfNumber(int number) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_rows[i].number == number)
            return i;
    }
    return -1;
}

QString ProfileList::newName() const
{
    // The first profile_i no row uses. When all kNameTries are taken, profile_ with kNameTries is
    // returned unchecked.
    for (int i = 0; i < kNameTries; ++i) {
        const QString name = QStringLiteral("profile_") + QString::number(i);
        if (isNameValid(name))
            return name;
    }
    return QStringLiteral("profile_") + QString::number(kNameTries);
}

int ProfileList::newNumber() const
{
    // The lowest unused number. append calls this only below kMaxRows rows, and the rows hold
    // distinct numbers under kMaxRows, so a number is free there.
    for (int n = 0; n < kMaxRows; ++n) {
        if (!rowsHave(m_rows, n))
            return n;
    }
    return -1;
}

int ProfileList::append()
{
    if (count() >= kMaxRows) {
        qCDebug(lcProfileList) << "profile list full; nothing added";
        return -1;
    }
    const int number = newNumber();
    beginInsertRows({}, count(), count());
    m_rows.append({newName(), number});
    endInsertRows();
    emit countChanged();
    // Each change publishes the whole stored list.
    publish();
    return number;
}

bool ProfileList::isNameValid(const QString &name) const
{
    for (const Row &r : m_rows) {
        if (r.name == name)
            return false;
    }
    return true;
}

bool ProfileList::rename(int row, const QString &name)
{
    if (row < 0 || row >= count())
        return false;
    // isNameValid also matches the row's own name, so renaming a row to its current name is
    // refused.
    if (name.isEmpty() || !isNameValid(name)) {
        qCDebug(lcProfileList) << "rename refused, empty or taken:" << name;
        return false;
    }
    m_rows[row].name = name;
    emit dataChanged(index(row), index(row), {TextValueRole});
    publish();
    return true;
}

bool ProfileList::canDelete(int row, int activeRow) const
{
    // Row 0 and the active row are never deleted.
    return row > 0 && row < count() && row != activeRow;
}

bool ProfileList::remove(int row, int activeRow)
{
    if (!canDelete(row, activeRow)) {
        qCDebug(lcProfileList) << "row" << row << "kept: first or active profile";
        return false;
    }
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit countChanged();
    publish();
    return true;
}

void ProfileList::publish()
{
    // Listeners receive the list in the form load reads.
    emit changed(storedList());
}
