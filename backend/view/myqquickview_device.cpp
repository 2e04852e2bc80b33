// SPDX-License-Identifier: GPL-3.0-or-later
#include "myqquickview.h"

#include "deviceoperations.h"
#include "hid_thread.h"

#include <QLoggingCategory>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcView)

void myQQuickView::setDevice(Hid_Thread *device)
{
    // The old link's caps signal is cut first, so a device that is no longer the view's cannot
    // emit deviceCapsChanged through it.
    if (m_device)
        disconnect(m_device, &Hid_Thread::deviceCapsChanged, this, &myQQuickView::deviceCapsChanged);
    // The caps are taken before the switch so the signal fires only on a real change. Going from
    // no link to no link returns kNoLink both times, so nothing is emitted.
    const DeviceCaps before = deviceCaps();
    m_device = device;
    // The page-side operations work on the window's own store. The link-side ones are dropped here
    // and rebuilt by syncLinkData for the new device on first use.
    m_operations = device ? std::make_unique<DeviceOperations>(*device, m_data.store) : nullptr;
    m_linkOperations.reset();
    emit deviceChanged();
    if (m_device)
        connect(m_device, &Hid_Thread::deviceCapsChanged, this, &myQQuickView::deviceCapsChanged);
    // This runs after m_operations exists, so the new operations and the link get the pages' key
    // names and stage texts.
    applyLanguage();
    if (deviceCaps() != before)
        emit deviceCapsChanged();
}

const DeviceCaps &myQQuickView::deviceCaps() const
{
    // A default set returned while there is no link; being static, the reference stays valid for
    // callers.
    static const DeviceCaps kNoLink;
    return m_device ? m_device->deviceCaps() : kNoLink;
}

uint myQQuickView::profileImagesToLoad()
{
    return m_operations ? m_operations->profileImagesToLoad() : 0;
}

// Unlike operations(), this hands out the page-side operations even while the worker is busy; it
// returns null, logged, without a device.
DeviceOperations *myQQuickView::pageOperations(const char *slot)
{
    if (!m_operations)
        qCWarning(lcView) << slot << "without a device link";
    return m_operations.get();
}

DeviceOperations *myQQuickView::operations(const char *slot)
{
    if (!m_device) {
        qCWarning(lcView) << slot << "without a device link";
        return nullptr;
    }
    // Refused with a StillBusy notice rather than queued, so the caller must handle null.
    if (m_worker->isBusy()) {
        qCInfo(lcView) << slot << "while the mouse takes another operation; nothing sent";
        reportFailure(windowText(WindowTexts::StillBusy));
        return nullptr;
    }
    syncLinkData();
    return m_linkOperations.get();
}

void myQQuickView::syncLinkData()
{
    // Opened at the first use: a missing file is named once, by the window's own files.
    if (!m_linkData)
        m_linkData = std::make_unique<DataFiles>(m_data.store.root());
    if (!m_linkOperations)
        m_linkOperations = std::make_unique<DeviceOperations>(*m_device, m_linkData->store);
    // The link store follows the profile the pages show on every call, so each operation acts on
    // it.
    m_linkData->store.setCurrentProfile(m_data.store.currentProfile());
    // This needs m_operations, which setDevice creates together with m_device.
    m_linkOperations->keyNames() = m_operations->keyNames();
}

void myQQuickView::clearHidBusy()
{
    if (m_device)
        m_device->releaseHid();
}

void myQQuickView::mouseSelectFirstProfile()
{
    DeviceOperations *ops = operations("mouseSelectFirstProfile");
    if (!ops)
        return;
    const SendResult result = ops->selectFirstProfile();
    if (!result.ok())
        qCWarning(lcView).noquote() << result.failure() << "- the mouse stays on the profile it had";
}

QVariantList myQQuickView::mouseGetKeydefine(QVariant index, bool isRecovery)
{
    DeviceOperations *ops = pageOperations("mouseGetKeydefine");
    return ops ? ops->mouseGetKeydefine(index, isRecovery) : QVariantList();
}

void myQQuickView::deleteMacroUpdateProfile(QVariant macroName)
{
    if (DeviceOperations *ops = pageOperations("deleteMacroUpdateProfile"))
        ops->deleteMacroUpdateProfile(macroName);
}

void myQQuickView::mouseGetCurrentDPI()
{
    if (!m_device) {
        qCWarning(lcView) << "mouseGetCurrentDPI without a device link";
        return;
    }
    // A mouse just connected is read on the worker first; the question waits its turn there.
    m_worker->whenIdle([this] {
        if (!m_device)
            return;
        syncLinkData();
        // The shared value is written by the worker body and read by the finishing step once the
        // work has ended.
        auto stage = std::make_shared<int>(0);
        const bool started = m_worker->start([this, stage] { *stage = m_linkOperations->mouseGetCurrentDPI(); },
                                             [this, stage] { setCurrentDPI(*stage); });
        // If another job took the worker in between, the whole request waits again behind it.
        if (!started)
            mouseGetCurrentDPI();
    });
}
