/*
 * Holds the device slots the documents call. Each asks operations() for the DeviceOperations bound
 * to the current link, which first copies the view's controller values into its caps, then
 * forwards the call. Without a link a slot logs its own name and returns a neutral value (0, an
 * empty list, four zero option bytes) so the document keeps running. Send outcomes stop here: the
 * slots return nothing or, for macro upload, always true. Nothing reaches the mouse until
 * setDevice has been given a link.
 */
#include "myqquickview.h"

#include "deviceoperations.h"
#include "hid_thread.h"
#include "macroencoder.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcView)

void myQQuickView::setDevice(Hid_Thread *device)
{
    m_device = device;
    // A new link gets fresh operations bound to it and to the view's settings store; a null link
    // drops them, so later slots only log.
    m_operations = device ? std::make_unique<DeviceOperations>(*device, m_data.store) : nullptr;
}

DeviceOperations *myQQuickView::operations(const char *slot)
{
    if (!m_operations) {
        qCWarning(lcView) << slot << "without a device link";
        return nullptr;
    }
    // An emulated mouse may stand in for the stored controller type; the view's values rule.
    m_operations->caps() = {m_icType, m_isColorful, m_isGun, m_is55328};
    return m_operations.get();
}

void myQQuickView::clearHidBusy()
{
    // Needs only the link, not the operations.
    if (m_device)
        m_device->releaseHid();
}

void myQQuickView::mouseReadProfile(uint profileNo)
{
    if (DeviceOperations *ops = operations("mouseReadProfile"))
        ops->mouseReadProfile(profileNo);
}

void myQQuickView::mouseSetProfile(uint profileNo)
{
    if (DeviceOperations *ops = operations("mouseSetProfile"))
        ops->mouseSetProfile(profileNo);
}

QVariant myQQuickView::mouseReadCurrentProfile()
{
    DeviceOperations *ops = operations("mouseReadCurrentProfile");
    // Without a link this is 0, the same number as profile 0.
    return ops ? ops->mouseReadCurrentProfile() : 0;
}

void myQQuickView::mouseSetKeyMatrix(QVariantList src64, bool isSendData, QVariantList otherParam)
{
    if (DeviceOperations *ops = operations("mouseSetKeyMatrix"))
        ops->mouseSetKeyMatrix(src64, isSendData, otherParam);
}

void myQQuickView::mouseResetKeyMatrix()
{
    if (DeviceOperations *ops = operations("mouseResetKeyMatrix"))
        ops->mouseResetKeyMatrix();
}

void myQQuickView::mouseSwitchKeyMatrix(int indexNo)
{
    if (DeviceOperations *ops = operations("mouseSwitchKeyMatrix"))
        ops->mouseSwitchKeyMatrix(indexNo);
}

QVariantList myQQuickView::mouseGetKeydefine(QVariant index, bool isRecovery)
{
    DeviceOperations *ops = operations("mouseGetKeydefine");
    // Without a link the document gets an empty entry.
    return ops ? ops->mouseGetKeydefine(index, isRecovery) : QVariantList();
}

void myQQuickView::deleteMacroUpdateProfile(QVariant macroName)
{
    if (DeviceOperations *ops = operations("deleteMacroUpdateProfile"))
        ops->deleteMacroUpdateProfile(macroName);
}

void myQQuickView::mouseSetDpi(int dpiCount, QString sensorType, QVariantList dpiValueArray)
{
    if (DeviceOperations *ops = operations("mouseSetDpi"))
        ops->mouseSetDpi(dpiCount, sensorType, dpiValueArray);
}

void myQQuickView::mouseSetCurrentDPI(uchar currentDPI)
{
    if (DeviceOperations *ops = operations("mouseSetCurrentDPI"))
        ops->mouseSetCurrentDPI(currentDPI);
}

QVariant myQQuickView::mouseGetCurrentDPI()
{
    DeviceOperations *ops = operations("mouseGetCurrentDPI");
    // Without a link 0, the same value mouseGetCurrentDPI gives for a stage it does not know.
    return ops ? ops->mouseGetCurrentDPI() : 0;
}

void myQQuickView::mouseSetReportRate(uchar rate)
{
    if (DeviceOperations *ops = operations("mouseSetReportRate"))
        ops->mouseSetReportRate(rate);
}

void myQQuickView::mouseSetRGBEffect(uchar effect, uchar option1, uchar option2)
{
    if (DeviceOperations *ops = operations("mouseSetRGBEffect"))
        ops->mouseSetRGBEffect(effect, option1, option2);
}

void myQQuickView::mouseSetRGBColor(uchar type, QVariantList src24)
{
    if (DeviceOperations *ops = operations("mouseSetRGBColor"))
        ops->mouseSetRGBColor(type, src24);
}

void myQQuickView::mouseSetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    if (DeviceOperations *ops = operations("mouseSetKeyboardoption"))
        ops->mouseSetKeyboardoption(byte1, byte2, byte3, byte4);
}

QVariantList myQQuickView::GetKeyboardoption()
{
    DeviceOperations *ops = operations("GetKeyboardoption");
    // Four zeros, the same as the operations give when the mouse does not answer.
    return ops ? ops->GetKeyboardoption() : QVariantList{0, 0, 0, 0};
}

QVariant myQQuickView::mouseSendMacroData(QVariantList macroData, QVariant macroIndex)
{
    if (DeviceOperations *ops = operations("mouseSendMacroData"))
        ops->mouseSendMacroData(macroData, macroIndex);
    return true;  // the macro editor does not look at the outcome; failures are logged
}

void myQQuickView::mouseSendGundata(int g, QVariantList data)
{
    if (DeviceOperations *ops = operations("mouseSendGundata"))
        ops->mouseSendGundata(g, data);
}

QVariantList myQQuickView::encodeMacro(QStringList events, int repeatCount)
{
    DeviceOperations *ops = operations("encodeMacro");
    return ops ? ops->encodeMacro(events, repeatCount) : QVariantList();
}

int myQQuickView::macroEncodedLength(QStringList events)
{
    // A pure encoder call: it works without a device link and logs nothing.
    return MacroEncoder::encodedLength(events);
}
