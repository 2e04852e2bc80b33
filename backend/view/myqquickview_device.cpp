// SPDX-License-Identifier: GPL-3.0-or-later
#include "myqquickview.h"

#include "deviceoperations.h"
#include "hid_thread.h"
#include "macroencoder.h"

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

bool myQQuickView::reportSend(const SendResult &result)
{
    if (result.ok())
        return true;
    qCWarning(lcView).noquote() << result.failure();
    // The failure reads as a sentence of its own: "Key matrix 1 not taken".
    emit noticeRequested(result.failure().left(1).toUpper() + result.failure().mid(1));
    return false;
}

void myQQuickView::clearHidBusy()
{
    if (m_device)
        m_device->releaseHid();
}

bool myQQuickView::mouseReadProfile(uint profileNo)
{
    DeviceOperations *ops = operations("mouseReadProfile");
    return ops && reportSend(ops->mouseReadProfile(profileNo));
}

bool myQQuickView::mouseSetProfile(uint profileNo)
{
    DeviceOperations *ops = operations("mouseSetProfile");
    return ops && reportSend(ops->mouseSetProfile(profileNo));
}

QVariant myQQuickView::mouseReadCurrentProfile()
{
    DeviceOperations *ops = operations("mouseReadCurrentProfile");
    return ops ? ops->mouseReadCurrentProfile() : 0;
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

bool myQQuickView::mouseSendKeyMatrix(QVariantList src64, QVariantList otherParam)
{
    DeviceOperations *ops = operations("mouseSendKeyMatrix");
    return ops && reportSend(ops->sendKeyMatrices(src64, otherParam));
}

bool myQQuickView::mouseResetKeyMatrix()
{
    DeviceOperations *ops = operations("mouseResetKeyMatrix");
    return ops && reportSend(ops->mouseResetKeyMatrix());
}

bool myQQuickView::mouseSwitchKeyMatrix(int indexNo)
{
    DeviceOperations *ops = operations("mouseSwitchKeyMatrix");
    return ops && reportSend(ops->mouseSwitchKeyMatrix(indexNo));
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

bool myQQuickView::mouseSetDpi(int dpiCount, QString sensorType, QVariantList dpiValueArray)
{
    DeviceOperations *ops = operations("mouseSetDpi");
    return ops && reportSend(ops->mouseSetDpi(dpiCount, sensorType, dpiValueArray));
}

bool myQQuickView::mouseSetCurrentDPI(uchar currentDPI)
{
    DeviceOperations *ops = operations("mouseSetCurrentDPI");
    return ops && reportSend(ops->mouseSetCurrentDPI(currentDPI));
}

QVariant myQQuickView::mouseGetCurrentDPI()
{
    DeviceOperations *ops = operations("mouseGetCurrentDPI");
    return ops ? ops->mouseGetCurrentDPI() : 0;
}

bool myQQuickView::mouseSetReportRate(uchar rate)
{
    DeviceOperations *ops = operations("mouseSetReportRate");
    return ops && reportSend(ops->mouseSetReportRate(rate));
}

bool myQQuickView::mouseSetRGBEffect(uchar effect, uchar option1, uchar option2)
{
    DeviceOperations *ops = operations("mouseSetRGBEffect");
    return ops && reportSend(ops->mouseSetRGBEffect(effect, option1, option2));
}

bool myQQuickView::mouseSetRGBColor(uchar type, QVariantList src24)
{
    DeviceOperations *ops = operations("mouseSetRGBColor");
    return ops && reportSend(ops->mouseSetRGBColor(type, src24));
}

bool myQQuickView::mouseSetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    DeviceOperations *ops = operations("mouseSetKeyboardoption");
    return ops && reportSend(ops->mouseSetKeyboardoption(byte1, byte2, byte3, byte4));
}

QVariantList myQQuickView::GetKeyboardoption()
{
    DeviceOperations *ops = operations("GetKeyboardoption");
    return ops ? ops->GetKeyboardoption() : QVariantList{0, 0, 0, 0};
}

QVariant myQQuickView::mouseSendMacroData(QVariantList macroData, QVariant macroIndex)
{
    DeviceOperations *ops = operations("mouseSendMacroData");
    return ops && reportSend(ops->mouseSendMacroData(macroData, macroIndex));
}

bool myQQuickView::mouseSendGundata(int g, QVariantList data)
{
    DeviceOperations *ops = operations("mouseSendGundata");
    return ops && reportSend(ops->mouseSendGundata(g, data));
}

QVariantList myQQuickView::encodeMacro(QStringList events, int repeatCount)
{
    DeviceOperations *ops = operations("encodeMacro");
    return ops ? ops->encodeMacro(events, repeatCount) : QVariantList();
}

int myQQuickView::macroEncodedLength(QStringList events)
{
    return MacroEncoder::encodedLength(events);
}
