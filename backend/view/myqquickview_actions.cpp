// SPDX-License-Identifier: GPL-3.0-or-later
#include "myqquickview.h"

#include "deviceoperations.h"
#include "profilearea.h"
#include "profileoperations.h"

#include <QLoggingCategory>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcView)

bool myQQuickView::runAction(const QString &failure, const Operation &operation, const std::function<void(bool)> &then)
{
    if (!m_device) {
        qCWarning(lcView) << failure << "without a device link";
        return false;
    }
    if (m_worker->isBusy() && !m_queueActions) {
        qCInfo(lcView).noquote() << failure << "- refused: the mouse is taking another operation";
        reportFailure(windowText(WindowTexts::StillBusy));
        return false;
    }
    // What the same step of the person asks for next (a Save's areas, the buttons a deleted macro
    // ran) goes after this one; a later step is refused while the mouse takes this.
    if (!m_queueActions) {
        m_queueActions = true;
        QMetaObject::invokeMethod(this, [this] { m_queueActions = false; }, Qt::QueuedConnection);
    }
    m_worker->whenIdle([this, failure, operation, then] {
        syncLinkData();
        auto result = std::make_shared<SendResult>();
        m_worker->start(
            [this, operation, result] {
                // The pages, which set pointer values themselves, are locked meanwhile.
                ProfileOperations profile(*m_linkOperations, *m_linkData, [this] { return &pointer(); });
                profile.setProgress([this](int step, int steps, const QString &name) {
                    m_worker->reportStep(step, steps, name);
                });
                *result = operation(profile);
            },
            [this, failure, result, then] {
                // The operation logged the step; the person is told in one sentence what did not
                // happen.
                if (!result->ok())
                    reportFailure(result->storeError().isEmpty() ? failure
                                                                 : windowText(WindowTexts::NotStored, result->storeError()));
                if (then)
                    then(result->ok());
            });
    });
    return true;
}

void myQQuickView::addArea(ProfileArea *area)
{
    m_areas.removeAll(nullptr);
    m_areas.append(area);
}

bool myQQuickView::save()
{
    if (m_worker->isBusy()) {
        reportFailure(windowText(WindowTexts::StillBusy));
        return false;
    }
    // Each area's operation waits for the one before; an area whose changes did not reach the
    // mouse keeps them, and Save stays red.
    bool all = true;
    for (const ProfileArea::Kind kind : {ProfileArea::Buttons, ProfileArea::Dpi, ProfileArea::Lighting}) {
        for (const QPointer<ProfileArea> &area : std::as_const(m_areas)) {
            if (area && area->kind() == kind && area->modified())
                all = area->save() && all;
        }
    }
    return all;
}

void myQQuickView::revertAreas()
{
    for (const QPointer<ProfileArea> &area : std::as_const(m_areas)) {
        if (area)
            area->revert();
    }
}

bool myQQuickView::switchProfile(int index)
{
    const int chosen = m_data.store.currentProfile();
    const bool started = runAction(windowText(WindowTexts::ProfileNotSwitched, QString::number(index + 1)),
                                   [index](ProfileOperations &p) { return p.switchProfile(index); },
                                   [this, index, chosen](bool done) {
                                       if (done) {
                                           m_data.store.setCurrentProfile(index);
                                           revertAreas();
                                           pointerNotice();
                                       }
                                       emit profileSwitchEnded(done ? index : chosen);
                                   });
    if (!started)
        emit profileSwitchEnded(chosen);
    return started;
}

bool myQQuickView::factoryReset()
{
    const int index = m_data.store.currentProfile();
    return runAction(windowText(WindowTexts::FactoryNotTaken),
                     [index](ProfileOperations &p) { return p.factoryReset(index); }, [this](bool done) {
                         if (!done)
                             return;
                         revertAreas();
                         // The reset puts the mouse on its second stage.
                         setActiveStage(1);
                         emit recoilChanged();
                     });
}

bool myQQuickView::saveRecoil()
{
    return runAction(windowText(WindowTexts::RecoilNotTaken), [](ProfileOperations &p) { return p.saveRecoil(); });
}

bool myQQuickView::saveMacro(int slot, QString name)
{
    return runAction(windowText(WindowTexts::MacroNotTaken), [slot, name](ProfileOperations &p) { return p.saveMacro(slot, name); });
}
