// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicecaps.h"
#include "keymatrixencoder.h"
#include "keynametable.h"
#include "profileimages.h"
#include "sendresult.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

class Hid_Thread;
class ProtocolDriver;
class SettingsStore;

// The operations that turn the pages' button assignments, DPI stages, report rate, lighting,
// macros and recoil values into device commands, for the view's slots and ospractl alike. Each
// encodes and hands the result to the driver of the mouse's command family, which sends it in the
// order the firmware expects. The sending operations stop at the first command the mouse did not
// take and name it; assignments are stored only once the mouse has them.
class DeviceOperations
{
public:
    static constexpr int kMacroSlots = 12;

    DeviceOperations(Hid_Thread &hid, SettingsStore &store);
    ~DeviceOperations();

    // The caps of the mouse the link's last device check selected, and the driver of its family.
    const DeviceCaps &caps() const;
    ProtocolDriver &driver();
    // How many profile images, from image 0 on, a newly found mouse must give before the
    // operations may patch them (mouseReadProfile).
    uint profileImagesToLoad();
    ProfileImages &images() { return m_images; }
    // Keeps other programs off the mouse from holdMouse to releaseMouse, so that the commands of
    // one action come one after the other; a refused hold makes those commands fail.
    void holdMouse();
    void releaseMouse();
    KeyNameTable &keyNames() { return m_keyNames; }

    // Button assignments and key matrices.
    SendResult mouseSetKeyMatrix(const QVariantList &src64, bool isSendData, const QVariantList &otherParam);
    // Sends the matrices for 64 assignment values without storing them.
    SendResult sendKeyMatrices(const QVariantList &src64, const QVariantList &otherParam);
    SendResult mouseResetKeyMatrix();
    SendResult mouseSwitchKeyMatrix(int indexNo);
    // The stored entry of a button; a missing or malformed one in the current profile gives the
    // factory entry (with a warning), never "no function".
    QVariantList mouseGetKeydefine(const QVariant &index, bool isRecovery) const;
    // Gives every button of profiles 0-5 that runs the macro its factory assignment; false when a
    // profile could not be written (the store's lastError() says why).
    bool deleteMacroUpdateProfile(const QVariant &macroName);

    // DPI, report rate, lighting, key options, profile images.
    SendResult mouseSetDpi(int dpiCount, const QString &sensorType, const QVariantList &dpiValueArray);
    SendResult mouseSetCurrentDPI(uchar currentDPI);
    int mouseGetCurrentDPI();
    SendResult mouseSetReportRate(uchar rate);
    SendResult mouseSetRGBEffect(uchar effect, uchar option1, uchar option2);
    SendResult mouseSetRGBColor(uchar type, const QVariantList &src24);
    SendResult mouseSetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4);
    QVariantList GetKeyboardoption();
    SendResult mouseSetProfile(uint profileNo);
    SendResult mouseReadProfile(uint profileNo);
    int mouseReadCurrentProfile();
    SendResult selectFirstProfile();

    // Macro and recoil upload.
    QVariantList encodeMacro(const QStringList &events, int repeatCount) const;
    SendResult mouseSendMacroData(const QVariantList &macroData, const QVariant &macroIndex);
    SendResult mouseSendGundata(int gun, const QVariantList &data);

private:
    void storeAssignments(const QVariantList &src64);
    KeyMatrix factoryMatrix() const;

    Hid_Thread &m_hid;
    SettingsStore &m_store;
    ProfileImages m_images;
    KeyNameTable m_keyNames;
    std::unique_ptr<ProtocolDriver> m_driver;
};
