// SPDX-License-Identifier: GPL-3.0-or-later
#include "myqquickview.h"

#include "deviceoperations.h"
#include "profilearea.h"
#include "profileoperations.h"

bool myQQuickView::runAction(const QString &failure, const std::function<SendResult(ProfileOperations &)> &operation)
{
    DeviceOperations *ops = operations(qPrintable(failure));
    if (!ops)
        return false;
    ProfileOperations profile(*ops, m_data, [this] { return &pointer(); });
    const SendResult result = operation(profile);
    if (result.ok())
        return true;
    // The operation logged the step; the person is told in one sentence what did not happen.
    reportFailure(result.storeError().isEmpty() ? failure : windowText(WindowTexts::NotStored, result.storeError()));
    return false;
}

void myQQuickView::addArea(ProfileArea *area)
{
    m_areas.removeAll(nullptr);
    m_areas.append(area);
}

bool myQQuickView::save()
{
    bool all = true;
    // An area whose changes did not reach the mouse keeps them, and Save stays red.
    for (const ProfileArea::Kind kind : {ProfileArea::Buttons, ProfileArea::Dpi, ProfileArea::Lighting}) {
        for (const QPointer<ProfileArea> &area : std::as_const(m_areas)) {
            if (area && area->kind() == kind && area->modified())
                all = area->save() && all;
        }
    }
    return all;
}

bool myQQuickView::switchProfile(int index)
{
    const bool done = runAction(windowText(WindowTexts::ProfileNotSwitched, QString::number(index + 1)),
                                [index](ProfileOperations &p) { return p.switchProfile(index); });
    if (done) {
        for (const QPointer<ProfileArea> &area : std::as_const(m_areas)) {
            if (area)
                area->revert();
        }
        pointerNotice();
    }
    return done;
}

bool myQQuickView::factoryReset()
{
    const int index = m_data.store.currentProfile();
    const bool done = runAction(windowText(WindowTexts::FactoryNotTaken),
                                [index](ProfileOperations &p) { return p.factoryReset(index); });
    if (done) {
        for (const QPointer<ProfileArea> &area : std::as_const(m_areas)) {
            if (area)
                area->revert();
        }
        // The reset puts the mouse on its second stage.
        setActiveStage(1);
        emit recoilChanged();
    }
    return done;
}

bool myQQuickView::saveRecoil()
{
    return runAction(windowText(WindowTexts::RecoilNotTaken), [](ProfileOperations &p) { return p.saveRecoil(); });
}

bool myQQuickView::saveMacro(int slot, QString name)
{
    return runAction(windowText(WindowTexts::MacroNotTaken), [slot, name](ProfileOperations &p) { return p.saveMacro(slot, name); });
}
