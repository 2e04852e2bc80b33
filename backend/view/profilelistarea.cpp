// SPDX-License-Identifier: GPL-3.0-or-later
#include "profilelistarea.h"

#include "myqquickview.h"
#include "settingskeys.h"

#include <QLoggingCategory>
#include <QQmlEngine>

Q_DECLARE_LOGGING_CATEGORY(lcView)

namespace {
// The type of the name list that holds the profile rows (NameLists).
constexpr int kProfileRows = 2;
} // namespace

// Every change to the rows, whether a rename, an append or a removal, is written back through
// storeRows.
ProfileListArea::ProfileListArea(QObject *parent)
    : QObject(parent)
{
    connect(&m_rows, &ProfileList::changed, this, &ProfileListArea::storeRows);
}

void ProfileListArea::classBegin()
{
    // Only attaches here; the rows are read once setView or revert runs.
    if (QQmlEngine *engine = qmlEngine(this))
        attach(myQQuickView::ofEngine(engine));
}

void ProfileListArea::setView(myQQuickView *view)
{
    attach(view);
    revert();
}

void ProfileListArea::attach(myQQuickView *view)
{
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    // The active row follows every profile switch's outcome, whoever started it.
    if (m_view)
        connect(m_view, &myQQuickView::profileSwitchEnded, this, &ProfileListArea::switchEnded);
}

myQQuickView *ProfileListArea::view() const
{
    if (!m_view)
        qCWarning(lcView) << "a profile list outside a view has no profiles";
    return m_view;
}

void ProfileListArea::revert()
{
    myQQuickView *v = view();
    if (!v)
        return;
    SettingsStore &store = v->data().store;
    // The active profile number comes from the application settings (profileNo), and the store is
    // moved to it.
    m_active = store.getGlobalData(SettingsKeys::profileNo).toInt();
    // The areas read the profile the mouse is on.
    if (!store.setCurrentProfile(m_active))
        qCWarning(lcView) << "no profile" << m_active << "to show; the pages show profile" << store.currentProfile() + 1;
    m_rows.load(v->data().names.getNameList(kProfileRows), m_active);
    emit rowsChanged();
    emit activeChanged();
}

void ProfileListArea::storeRows(const QStringList &stored)
{
    NameLists &names = m_view->data().names;
    // A failed write keeps the rows in memory and shows a NotSaved notice; rowsChanged is emitted
    // either way.
    if (!names.updataNameList(kProfileRows, stored))
        m_view->failureNotice(WindowTexts::NotSaved, names.error());
    emit rowsChanged();
}

bool ProfileListArea::rename(int row, const QString &name)
{
    return view() && m_rows.rename(row, name);
}

int ProfileListArea::appendRow(int number)
{
    // The row is added only if the list still gives the number the profile files were written for.
    // With newNumber 3 and append returning 3, the result is the new last row index, count - 1;
    // anything else gives -1.
    if (m_rows.newNumber() != number || m_rows.append() != number)
        return -1;
    return m_rows.count() - 1;
}

int ProfileListArea::addProfile()
{
    myQQuickView *v = view();
    const int number = m_rows.newNumber();
    if (!v || number < 0)
        return -1;
    QString why;
    // The profile files are written before the row exists, so a failed write adds no row. An empty
    // reason falls back to the store's last error.
    if (!v->data().profiles.resetProfile(number, &why)) {
        v->failureNotice(WindowTexts::NotSaved, why.isEmpty() ? v->data().store.lastError() : why);
        return -1;
    }
    return appendRow(number);
}

int ProfileListArea::importProfile()
{
    myQQuickView *v = view();
    const int number = m_rows.newNumber();
    if (!v || number < 0)
        return -1;
    const QString path = v->askFile(false, tr("Profile(*.pf)"));
    // An empty path means no file was chosen.
    if (path.isEmpty())
        return -1;
    // The file is checked before anything is written.
    const QString problem = ProfileFiles::profileProblem(path);
    if (!problem.isEmpty()) {
        v->failureNotice(WindowTexts::NotImported, problem);
        return -1;
    }
    if (!v->data().profiles.importProfile(number, path)) {
        v->failureNotice(WindowTexts::NotSaved, v->data().store.lastError());
        return -1;
    }
    return appendRow(number);
}

bool ProfileListArea::exportProfile(int row)
{
    myQQuickView *v = view();
    // The row maps to a profile number; a negative number means no such row.
    const int number = m_rows.numberAt(row);
    if (!v || number < 0)
        return false;
    const QString path = v->askFile(true, tr("Profile(*.pf)"));
    if (path.isEmpty())
        return false;
    QString why;
    if (v->data().profiles.exportProfile(number, path, &why))
        return true;
    v->failureNotice(WindowTexts::NotExported, why);
    return false;
}

bool ProfileListArea::deleteProfile(int row)
{
    return view() && m_rows.remove(row, activeRow());
}

bool ProfileListArea::switchTo(int number)
{
    myQQuickView *v = view();
    if (!v)
        return false;
    // Choosing the active profile succeeds without sending anything.
    if (number == m_active)
        return true;
    // m_active is left alone here; switchEnded sets it when the switch ends.
    return v->switchProfile(number);
}

void ProfileListArea::switchEnded(int shown)
{
    // shown is the new index on success and the previously chosen one on failure or refusal.
    m_active = shown;
    emit activeChanged();
}

bool ProfileListArea::factoryReset()
{
    myQQuickView *v = view();
    return v && v->factoryReset();
}
