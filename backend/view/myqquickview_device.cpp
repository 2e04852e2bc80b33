// SPDX-License-Identifier: GPL-3.0-or-later
#include "myqquickview.h"

#include "deviceoperations.h"
#include "hid_thread.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcView)

void myQQuickView::setDevice(Hid_Thread *device)
{
    if (m_device)
        disconnect(m_device, &Hid_Thread::deviceCapsChanged, this, &myQQuickView::deviceCapsChanged);
    const DeviceCaps before = deviceCaps();
    m_device = device;
    m_operations = device ? std::make_unique<DeviceOperations>(*device, m_data.store) : nullptr;
    emit deviceChanged();
    if (m_device)
        connect(m_device, &Hid_Thread::deviceCapsChanged, this, &myQQuickView::deviceCapsChanged);
    applyLanguage();
    if (deviceCaps() != before)
        emit deviceCapsChanged();
}

const DeviceCaps &myQQuickView::deviceCaps() const
{
    static const DeviceCaps kNoLink;
    return m_device ? m_device->deviceCaps() : kNoLink;
}

uint myQQuickView::profileImagesToLoad()
{
    return m_operations ? m_operations->profileImagesToLoad() : 0;
}

DeviceOperations *myQQuickView::operations(const char *slot)
{
    if (!m_operations) {
        qCWarning(lcView) << slot << "without a device link";
        return nullptr;
    }
    return m_operations.get();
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
    DeviceOperations *ops = operations("mouseGetKeydefine");
    return ops ? ops->mouseGetKeydefine(index, isRecovery) : QVariantList();
}

void myQQuickView::deleteMacroUpdateProfile(QVariant macroName)
{
    if (DeviceOperations *ops = operations("deleteMacroUpdateProfile"))
        ops->deleteMacroUpdateProfile(macroName);
}

QVariant myQQuickView::mouseGetCurrentDPI()
{
    DeviceOperations *ops = operations("mouseGetCurrentDPI");
    const QVariant stage = ops ? ops->mouseGetCurrentDPI() : 0;
    setCurrentDPI(stage.toInt());
    return stage;
}
