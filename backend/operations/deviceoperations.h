#pragma once

#include "devicefamily.h"
#include "deviceview.h"
#include "keymatrixencoder.h"
#include "keynametable.h"
#include "profileimages.h"
#include "sendresult.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class Hid_Thread;
class SettingsStore;

// What the mouse can do, as the application settings say; chooses the command family and the
// lighting and recoil paths.
struct DeviceCaps
{
    QString icType;
    bool isColorful = false;
    bool isGun = false;
    bool is55328 = false;

    DeviceFamily family() const { return familyOf(icType); }
    static DeviceCaps of(const SettingsStore &store);
};

// The link's view where no window exists (ospractl, the benchmark): it answers the family and
// recoil questions from the caps and has nothing to show.
class HeadlessView : public DeviceView
{
public:
    explicit HeadlessView(const DeviceCaps &caps) : m_caps(caps) {}
    QString icType() const override { return m_caps.icType; }
    bool isGun() const override { return m_caps.isGun; }
    void stageChanged(int) override {}
    void showNotice(const QString &) override {}
    void deviceRemoved() override {}

private:
    const DeviceCaps &m_caps;
};

// The operations that turn the pages' button assignments, DPI stages, report rate, lighting,
// macros and recoil values into device commands, for the view's slots and ospractl alike. Each
// picks the command family, encodes, patches the 560 family's profile images and sends in the
// order the firmware expects. The sending operations stop at the first command the mouse did not
// take and name it; assignments are stored only once the mouse has them.
class DeviceOperations
{
public:
    static constexpr int kMacroSlots = 12;

    DeviceOperations(Hid_Thread &hid, SettingsStore &store);

    DeviceCaps &caps() { return m_caps; }
    ProfileImages &images() { return m_images; }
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

    // Macro and recoil upload.
    QVariantList encodeMacro(const QStringList &events, int repeatCount) const;
    SendResult mouseSendMacroData(const QVariantList &macroData, const QVariant &macroIndex);
    SendResult mouseSendGundata(int gun, const QVariantList &data);

private:
    bool sendKeyMatrix(KeyMatrix &matrix, uchar index);
    bool switchKeyMatrix(int indexNo);
    void storeAssignments(const QVariantList &src64);
    SendResult sendProfileImages(bool allProfiles);
    SendResult lightingEffect(uchar mode, uchar level, uchar third);
    KeyMatrix factoryMatrix() const;

    Hid_Thread &m_hid;
    SettingsStore &m_store;
    DeviceCaps m_caps;
    ProfileImages m_images;
    KeyNameTable m_keyNames;
};
