// SPDX-License-Identifier: GPL-3.0-or-later
#include "macroarea.h"

#include "macronames.h"
#include "myqquickview.h"
#include "profileoperations.h"

#include <QLoggingCategory>
#include <QQmlEngine>

Q_DECLARE_LOGGING_CATEGORY(lcView)

MacroArea::MacroArea(QObject *parent)
    : QObject(parent)
{
    // Any change to the event list, recorded or edited, rechecks whether the macro differs from
    // what was loaded.
    connect(&m_actions, &MacroEvents::eventsChanged, this, &MacroArea::updateModified);
}

void MacroArea::classBegin()
{
    // The view is found through the engine that creates the area. Nothing is loaded here: setView
    // loads, through revert.
    if (QQmlEngine *engine = qmlEngine(this))
        m_view = myQQuickView::ofEngine(engine);
}

void MacroArea::setView(myQQuickView *view)
{
    m_view = view;
    revert();
}

myQQuickView *MacroArea::view() const
{
    // Warns on every call made without a view; callers then do nothing.
    if (!m_view)
        qCWarning(lcView) << "a macro area outside a view has no macro library";
    return m_view;
}

void MacroArea::revert()
{
    myQQuickView *v = view();
    if (!v)
        return;
    // Name list 0 holds the macro names. They are shown again only when they differ, since
    // showNames also resets a list view's row.
    const QStringList names = MacroNames::rows(v->data().names.getNameList(0));
    if (names != m_names)
        showNames(names);
    // Keeps the row while it still exists, else takes the last one. An empty list gives -1: no
    // macro selected.
    setRow(m_row < m_names.size() ? m_row : int(m_names.size()) - 1);
    loadMacro();
}

void MacroArea::select(int row)
{
    // -1 clears the selection. Choosing the shown row again does nothing, so its unsaved edits
    // stay.
    if (row < -1 || row >= m_names.size() || row == m_row)
        return;
    setRow(row);
    loadMacro();
}

void MacroArea::setRow(int row)
{
    // A recording stops even when the row stays, as revert reloads the same row.
    if (m_actions.recording())
        m_actions.stopRecording();
    if (row == m_row)
        return;
    m_row = row;
    emit currentRowChanged();
}

void MacroArea::loadMacro()
{
    QStringList events;
    // With no row, or no view, the area shows an empty macro. An empty load is reported only when
    // the library also names an error.
    if (m_row >= 0 && m_view) {
        events = m_view->data().macros.loadMacroIni(currentName());
        if (events.isEmpty() && !m_view->data().macros.error().isEmpty())
            m_view->failureNotice(WindowTexts::NotImported, m_view->data().macros.error());
    }
    bool ok = false;
    // A stored macro's last entry is its repeat count: ["a", "b", "3"] loads the events a and b
    // with repeat 3. A last entry that is no number is still removed, and the repeat is 1.
    const int repeat = events.isEmpty() ? 1 : events.takeLast().toInt(&ok);
    m_storedEvents = events;
    m_storedRepeat = ok ? repeat : 1;
    m_repeat = m_storedRepeat;
    emit repeatChanged();
    m_actions.load(events);
    updateModified();
}

void MacroArea::setRepeat(const QString &text)
{
    bool ok = false;
    const int repeat = text.trimmed().toInt(&ok);
    // "abc", "0" and "-2" give 1; a count above kMaxRepeat gives kMaxRepeat.
    const int taken = !ok || repeat < 1 ? 1 : std::min(repeat, kMaxRepeat);
    if (taken != m_repeat) {
        m_repeat = taken;
        updateModified();
    }
    // The field shows what was taken, also when that is what it showed before.
    emit repeatChanged();
}

void MacroArea::updateModified()
{
    // Without a selected macro nothing counts as modified.
    const bool modified = m_row >= 0 && (m_actions.stored() != m_storedEvents || m_repeat != m_storedRepeat);
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged();
}

bool MacroArea::save()
{
    myQQuickView *v = view();
    if (!v || m_row < 0)
        return false;
    // Recording stops before the events are taken, so the save holds the list as it stands.
    if (m_actions.recording())
        m_actions.stopRecording();
    const QString name = currentName();
    const QStringList events = m_actions.stored();
    const int repeat = m_repeat;
    QPointer<MacroArea> self(this);
    // The name, events and count are captured by value because the store runs later through
    // ProfileOperations. Its result arrives in the second callback.
    const bool started = v->runAction(
        v->windowText(WindowTexts::MacroNotTaken),
        [name, events, repeat](ProfileOperations &p) { return p.storeMacro(name, events, repeat); },
        [self, name, events, repeat](bool done) {
            // The documents may have gone with a released scene meanwhile.
            if (self)
                self->saveEnded(done, name, events, repeat);
        });
    // A save that cannot start fails at once. Otherwise saveEnded reports it later.
    if (!started)
        emit saveFailed();
    return started;
}

void MacroArea::saveEnded(bool done, const QString &name, const QStringList &events, int repeat)
{
    if (!done) {
        emit saveFailed();
        return;
    }
    // Edits made while the mouse took the save stay modified.
    if (name == currentName()) {
        // The new baseline is taken only while the saved macro is still shown. Another macro shown
        // since then keeps the baseline of its own load.
        m_storedEvents = events;
        m_storedRepeat = repeat;
        updateModified();
    }
    emit saveFinished();
}

bool MacroArea::storeNames(const QStringList &names)
{
    // Callers have checked the view before they get here.
    NameLists &lists = m_view->data().names;
    // On a failed write the list shown stays as it was.
    if (!lists.updataNameList(0, names)) {
        m_view->failureNotice(WindowTexts::NotSaved, lists.error());
        return false;
    }
    showNames(names);
    return true;
}

void MacroArea::showNames(const QStringList &names)
{
    m_names = names;
    emit namesChanged();
    // The same row may hold another name now, and a list view resets its row with its model.
    emit currentRowChanged();
}

bool MacroArea::addMacro()
{
    return view() && insertMacro(int(m_names.size()), QString());
}

bool MacroArea::importMacro()
{
    myQQuickView *v = view();
    if (!v)
        return false;
    const QString path = v->askFile(false, tr("Macro(*.mc)"));
    // An import goes in at the selected row, or at the top when none is selected, and pushes the
    // rows below down. A new macro goes at the end.
    return !path.isEmpty() && insertMacro(std::max(0, m_row), path);
}

bool MacroArea::insertMacro(int row, const QString &path)
{
    MacroLibrary &library = m_view->data().macros;
    const QString name = MacroNames::nextName(m_names);
    // nextName gives an empty name when no name is left.
    if (name.isEmpty()) {
        qCInfo(lcView) << "the macro library is full; no macro added";
        return false;
    }
    const bool made = path.isEmpty() ? library.createMacroIni(name, 0) : library.importMacro(name, path);
    if (!made) {
        m_view->failureNotice(path.isEmpty() ? WindowTexts::NotSaved : WindowTexts::NotImported, library.error());
        return false;
    }
    QStringList names = m_names;
    names.insert(row, name);
    // The macro's file is removed again when the name list cannot take it, so no file is left out
    // of the list.
    if (!storeNames(names)) {
        library.deleteMacroIni(name);
        return false;
    }
    // The new macro is selected and shown.
    setRow(row);
    loadMacro();
    return true;
}

bool MacroArea::exportMacro(int row)
{
    myQQuickView *v = view();
    if (!v || row < 0 || row >= m_names.size())
        return false;
    const QString path = v->askFile(true, tr("Macro(*.mc)"));
    if (path.isEmpty())
        return false;
    if (v->data().macros.exportMacro(m_names.at(row), path))
        return true;
    v->failureNotice(WindowTexts::NotExported, v->data().macros.error());
    return false;
}

bool MacroArea::deleteMacro(int row)
{
    myQQuickView *v = view();
    if (!v || row < 0 || row >= m_names.size())
        return false;
    const QString name = m_names.at(row);
    MacroLibrary &library = v->data().macros;
    // The file goes first: a failure here leaves both the file and the list as they were.
    if (!library.deleteMacroIni(name)) {
        v->failureNotice(WindowTexts::NotSaved, library.error());
        return false;
    }
    QStringList names = m_names;
    names.removeAt(row);
    // The file is gone: a list that still names it is settled when the program next starts
    // (MacroLibrary::reconcile).
    if (!storeNames(names))
        showNames(names);
    emit macroDeleted(name);
    if (row == m_row) {
        // The same index now holds the next macro, or the last one when the end was deleted:
        // deleting selected row 2 of three selects row 1. The last macro deleted gives -1.
        setRow(std::min(row, int(m_names.size()) - 1));
        loadMacro();
    } else if (row < m_row) {
        // A row deleted above the selection moves it up one, so the same macro stays shown without
        // a reload.
        --m_row;
        emit currentRowChanged();
    }
    return true;
}

bool MacroArea::rename(int row, const QString &name)
{
    myQQuickView *v = view();
    if (!v || row < 0 || row >= m_names.size())
        return false;
    const QString old = m_names.at(row);
    // MacroNames decides which names a macro may take. A refused name leaves files and list alone.
    if (!MacroNames::canRename(m_names, old, name)) {
        qCDebug(lcView) << "macro" << old << "keeps its name: not one it may take:" << name;
        return false;
    }
    MacroLibrary &library = v->data().macros;
    if (!library.renameMacro(old, name)) {
        v->failureNotice(WindowTexts::NotSaved, library.error());
        return false;
    }
    // The library renamed the list's entry as well.
    QStringList names = m_names;
    names[row] = name;
    showNames(names);
    // Sent after the new list is shown, for whatever refers to the macro by its old name.
    emit macroRenamed(old, name);
    return true;
}
