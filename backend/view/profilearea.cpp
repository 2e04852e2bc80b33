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

void ProfileArea::classBegin()
{
    QQmlEngine *engine = qmlEngine(this);
    m_view = engine ? myQQuickView::ofEngine(engine) : nullptr;
    if (!m_view)
        return;
    connect(m_view, &myQQuickView::settingsChangedOnDisk, this, &ProfileArea::checkStored);
    m_view->addArea(this);
}

void ProfileArea::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
}

void ProfileArea::showStored()
{
    m_behind = false;
    setStoredChanged(false);
    m_unsaved = false;
    emit unsavedChanged();
    emit reloadWanted();
}

myQQuickView *ProfileArea::view() const
{
    if (!m_view)
        qCWarning(lcView) << "a profile area outside a view has no settings to read or write";
    return m_view;
}

void ProfileArea::setUnsaved(bool unsaved)
{
    if (unsaved == m_unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChanged();
    if (!m_unsaved)
        settle();
}

// Saved or dropped: the area shows again what is stored where that is not what it shows, once the
// step that ended the edits is over.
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
            if (!m_unsaved)
                emit reloadWanted();
        },
        Qt::QueuedConnection);
}

void ProfileArea::setStoredChanged(bool changed)
{
    if (changed == m_storedChanged)
        return;
    m_storedChanged = changed;
    emit storedChangedChanged();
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

QVariant ProfileArea::value(const QString &key, bool factory)
{
    if (!view())
        return QVariant();
    const QVariant stored = m_view->data().store.getData(key, factory);
    if (!factory)
        shown(key, stored);
    return stored;
}

QVariantList ProfileArea::list(const QString &key, bool factory)
{
    return SettingsStore::listOf(value(key, factory));
}

bool ProfileArea::save(const QVariantMap &wanted)
{
    if (!view())
        return false;
    SettingsChanges changes;
    QVariantMap values;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        values.insert(it.key(), plain(it.value()));
        changes.add(it.key(), m_shown.value(it.key()), values.value(it.key()));
    }
    static const char *const kActions[] = {"Button assignments not saved", "DPI stages not saved",
                                           "Report rate not saved", "Lighting not saved", "System settings not saved"};
    const Kind kind = m_kind;
    const bool done = m_view->runAction(QLatin1String(kActions[kind]), [kind, &changes](ProfileOperations &p) {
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
    });
    if (!done)
        return false;
    setUnsaved(false);
    saved(values);
    return true;
}

void ProfileArea::saved(const QVariantMap &wanted)
{
    const SettingsStore &store = m_view->data().store;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const QVariant stored = store.getData(it.key(), false);
        shown(it.key(), stored);
        if (!SettingsChanges::same(stored, it.value()))
            m_behind = true;
    }
    if (!m_unsaved)
        settle();
}

void ProfileArea::checkStored()
{
    if (!m_view || m_shown.isEmpty() || m_view->data().store.currentProfile() != m_profile)
        return;
    const SettingsStore &store = m_view->data().store;
    bool differs = false;
    for (auto it = m_shown.cbegin(); it != m_shown.cend() && !differs; ++it)
        differs = !SettingsChanges::same(store.getData(it.key(), false), it.value());
    if (m_unsaved)
        setStoredChanged(differs);
    else if (differs)
        emit reloadWanted();
}
