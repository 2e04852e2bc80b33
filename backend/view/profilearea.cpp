// SPDX-License-Identifier: GPL-3.0-or-later
#include "profilearea.h"

#include "myqquickview.h"
#include "profileoperations.h"
#include "settingschanges.h"

#include <QJSValue>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_DECLARE_LOGGING_CATEGORY(lcView)

namespace {

// A list from the documents may arrive as a script value, which the settings file cannot keep.
QVariant plain(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
}

} // namespace

ProfileArea::ProfileArea(QObject *parent)
    : QObject(parent)
{
}

ProfileArea::ProfileArea(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{
}

void ProfileArea::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
}

// A document's area shows the stored values once its page asks (revert), when the pages come up.
void ProfileArea::classBegin()
{
    QQmlEngine *engine = qmlEngine(this);
    if (engine)
        attach(myQQuickView::ofEngine(engine));
}

void ProfileArea::setView(myQQuickView *view)
{
    attach(view);
    revert();
}

void ProfileArea::attach(myQQuickView *view)
{
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (!m_view)
        return;
    connect(m_view, &myQQuickView::settingsChangedOnDisk, this, &ProfileArea::checkStored);
    m_view->addArea(this);
}

myQQuickView *ProfileArea::view() const
{
    if (!m_view)
        qCWarning(lcView) << "a profile area outside a view has no settings to read or write";
    return m_view;
}

void ProfileArea::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged();
    // Edits dropped by the page: what the area shows may be behind the store.
    if (!m_modified)
        settle();
}

// Saved or reverted: the area's edits are gone, and what it shows next is the store's business.
void ProfileArea::dropModified()
{
    if (!m_modified)
        return;
    m_modified = false;
    emit modifiedChanged();
}

void ProfileArea::setStoredChanged(bool changed)
{
    if (changed == m_storedChanged)
        return;
    m_storedChanged = changed;
    emit storedChangedChanged();
}

void ProfileArea::revert()
{
    m_behind = false;
    setStoredChanged(false);
    dropModified();
    if (m_view)
        load();
}

void ProfileArea::shown(const QString &key, const QVariant &value)
{
    const int profile = m_view->data().store.currentProfile();
    if (profile != m_profile) {
        m_shown.clear();
        m_profile = profile;
    }
    m_shown.insert(key, value);
}

QVariant ProfileArea::read(const QString &key, bool factory)
{
    if (!view())
        return QVariant();
    const QVariant stored = m_view->data().store.getData(key, factory);
    if (!factory)
        shown(key, stored);
    return stored;
}

QVariantList ProfileArea::readList(const QString &key, bool factory)
{
    return SettingsStore::listOf(read(key, factory));
}

QVariant ProfileArea::readGlobal(const QString &key) const
{
    return view() ? m_view->data().store.getGlobalData(key) : QVariant();
}

bool ProfileArea::save()
{
    return saveEdits();
}

bool ProfileArea::saveEdits()
{
    emit saveWanted();
    return m_saving;
}

bool ProfileArea::saveValues(const QVariantMap &wanted)
{
    if (!view())
        return false;
    SettingsChanges changes;
    QVariantMap values;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        values.insert(it.key(), plain(it.value()));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        changes.add(it.key(), m_shown.value(it.key()), it.value());
    // The pointer settings go to the desktop and are only stored: storing is all that can fail there.
    static const WindowTexts::Slot kFailures[] = {WindowTexts::ButtonsNotTaken, WindowTexts::DpiNotTaken,
                                                  WindowTexts::ReportRateNotTaken, WindowTexts::LightingNotTaken,
                                                  WindowTexts::NotStored};
    const Kind kind = m_kind;
    QPointer<ProfileArea> self(this);
    const bool started = m_view->runAction(m_view->windowText(kFailures[kind]), [kind, changes](ProfileOperations &p) {
        switch (kind) {
        case Buttons:
            return p.saveButtons(changes);
        case Dpi:
            return p.saveDpi(changes);
        case ReportRate:
            return p.saveReportRate(changes);
        case Lighting:
            return p.saveLighting(changes);
        case System:
            break;
        }
        return p.saveSystem(changes);
    }, [self, values](bool done) {
        // The documents may have gone with a released scene meanwhile.
        if (self)
            self->saveEnded(done, values);
    });
    if (!started) {
        emit saveFailed();
        return false;
    }
    m_saving = true;
    return true;
}

void ProfileArea::saveEnded(bool done, const QVariantMap &values)
{
    m_saving = false;
    if (!done) {
        emit saveFailed();
        return;
    }
    dropModified();
    saved(values);
    emit saveFinished();
}

// What a save left stored becomes what the area was shown; where that is not what the area holds
// (another program stored a value the person left alone), the area shows it.
void ProfileArea::saved(const QVariantMap &wanted)
{
    const SettingsStore &store = m_view->data().store;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const QVariant stored = store.getData(it.key(), false);
        shown(it.key(), stored);
        if (!SettingsChanges::same(stored, it.value()))
            m_behind = true;
    }
    settle();
}

// Saved: the area shows again what is stored where that is not what it shows, once the step that
// saved is over (the page that asked may still be handling its edit).
void ProfileArea::settle()
{
    const bool behind = m_behind || m_storedChanged;
    m_behind = false;
    setStoredChanged(false);
    if (!behind)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_modified)
                load();
        },
        Qt::QueuedConnection);
}

void ProfileArea::checkStored()
{
    if (!m_view || m_shown.isEmpty() || m_view->data().store.currentProfile() != m_profile)
        return;
    const SettingsStore &store = m_view->data().store;
    bool differs = false;
    for (auto it = m_shown.cbegin(); it != m_shown.cend() && !differs; ++it)
        differs = !SettingsChanges::same(store.getData(it.key(), false), it.value());
    if (m_modified)
        setStoredChanged(differs);
    else if (differs)
        load();
}
