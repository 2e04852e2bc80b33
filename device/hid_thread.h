// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock.h"
#include "devicecaps.h"
#include "devicedescriptor.h"
#include "devicelock.h"
#include "wakefd.h"

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>

class DeviceView;
class HidDevice;
class HidIo;
struct DeviceCommand;

// The device link: the current device's two interfaces, the 9-byte command and reply reports, the
// 512-byte data area and the busy flag that lets one command at a time use them. Every transfer runs
// synchronously on the caller's thread (the GUI thread); only the event listener runs elsewhere and it
// touches nothing but the event interface.
class Hid_Thread : public QObject
{
    Q_OBJECT

public:
    static constexpr int kReportSize = 9;
    static constexpr int kDataAreaSize = 512;
    static constexpr int kBusyPasses = 255;
    static constexpr int kBusyPassMs = 8;
    static constexpr int kReportGapMs = 120;
    // A data phase whose next input report does not come within this bound fails instead of hanging.
    static constexpr int kDataReadTimeoutMs = 1000;

    static constexpr int kQuickCommandGapMs = 8;

    explicit Hid_Thread(HidIo *io = nullptr, QObject *parent = nullptr);
    ~Hid_Thread() override;

    void setHidIo(HidIo *io);
    HidIo *hidIo() const { return m_io; }

    // The view that receives the listener's effects; not owned. Set it to nullptr before the view
    // goes away.
    void setView(DeviceView *view) { m_view = view; }
    DeviceView *view() const { return m_view; }

    // What the selected mouse is and can do, as the last device check that selected one found it.
    const DeviceCaps &deviceCaps() const { return m_caps; }
    void setDeviceCaps(const DeviceCaps &caps);

    const QList<DeviceDescriptor> &devices() const { return m_devices; }
    void setDevices(const QList<DeviceDescriptor> &devices) { m_devices = devices; }
    int currentDeviceIndex() const { return m_currentIndex; }
    void setCurrentDeviceIndex(int index) { m_currentIndex = index; }
    const DeviceDescriptor *currentDevice() const;

    // Loads secrecy-code bytes 1 ... 6 from a six-character code; any other length keeps the old bytes.
    bool loadSecrecyCode(const QString &sCode);
    const uchar *secrecyCode() const { return m_secrecyCode; }

    HidDevice *openCommandDevice(int index);
    void closeCommandDevice();

    // The lock that keeps other programs off the mouse (see DeviceLock). Every command takes it for
    // itself unless an operation already holds it.
    DeviceLock &deviceLock() { return m_deviceLock; }
    // Holds the lock over several commands, counted. False (and mouseBusy) when another program
    // kept the mouse; every command of the operation then fails at once. Each call, taken or not,
    // is matched by one endOperation.
    bool beginOperation();
    void endOperation();

    bool waitHidFree();
    // 128 ms after the last report moved (or after the wait that already followed it).
    void waitSettle();
    bool sendReport(int dataLength, bool settle);
    bool queryReport(int dataLength);

    bool isHidFree() const { return m_hidFree; }
    void releaseHid() { m_hidFree = true; }

    bool isListenerRunning() const { return m_listenerRunning.load(); }
    void setListenerRunning(bool running) { m_listenerRunning.store(running); }

    enum class ListenerStart {
        Started,
        NoEventInterface,  // the entry has none, or it went away
        Denied,            // this user may not open it
        Failed,            // it does not open for another reason
    };
    // Opens the event interface of device entry index here, so no report sent from now on is
    // missed, sets the key-option bit that makes the mouse report stage changes and watches the
    // interface on the global thread pool. Nothing is sent when the interface does not open.
    ListenerStart startListener(int index);
    // Wakes the listener and asks it to end; it then touches nothing of the view.
    void stopListener();
    // Blocks until the listener task has ended, which is at once after stopListener.
    void waitForListener();

    // The eight tray texts for stages 1 ... 7 and for any other stage. Safe to replace while the
    // listener reads them; missing entries keep the default text.
    void setStageNoticeTexts(const QStringList &texts);
    QString stageNotice(int stage) const;

    uchar *commandReport() { return m_commandReport; }
    uchar *replyReport() { return m_replyReport; }
    uchar *dataArea() { return m_dataArea; }

public slots:
    uchar hidCS(uchar *cmd);
    void USBDataEncryption(uchar FIFOBuf[], uchar SecrecyCode[]);
    void USBDataDecipher(uchar FIFOBuf[], uchar SecrecyCode[]);

    // The command slots return whether the mouse took the command: the link was free and every
    // report of it moved. A getter changes its out values only when it returns true.

    // 553 family
    bool hid553_01H_SetReportRate(uchar rate);
    bool hid553_02H_SetCurrentKeyMatrix(uchar currentKeyMatrix);
    bool hid553_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4);
    bool hid553_04H_SetGunData(uchar byte1, uchar byte2, uchar byte3, uchar byte4);
    bool hid553_0BH_SetCurrentDPI(uchar stage);
    bool hid553_0CH_SetFixLEDColor(uchar *src3);
    bool hid553_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2);
    bool hid553_10H_SetLED8StageColor(uchar type, uchar *src24);
    bool hid553_11H_SetDPISet(uchar dpiStage, uchar *src8);
    bool hid553_12H_SetKeyMatrix(uchar *src64, uchar indexAddOne);
    bool hid553_13H_SetMacroKey(uchar macroId, uchar *src128);
    bool hid553_83H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3, uchar &byte4);
    bool hid553_8BH_GetCurrentDPI(uchar &byte1);

    // 560 family
    bool hid560_01H_SetKeyboardoption(uchar byte1, uchar byte2);
    bool hid560_02H_SetCurrentProfile(uchar profile);
    bool hid560_03H_SetReportRate(uchar rate);
    bool hid560_04H_SetCurrentDPI(uchar stage);
    bool hid560_0CH_setProfile(uchar *src128, uchar profileData);
    bool hid560_0DH_SetKeyMatrix(uchar *src64, uchar indexAddOne);
    bool hid560_0FH_SetMacroKey(uchar macroId, uchar *src128);
    bool hid560_81H_GetKeyboardoption(uchar &byte1, uchar &byte2);
    bool hid560_82H_GetCurrentProfile(uchar &byte1);
    bool hid560_84H_GetCurrentDPI(uchar &byte1, uchar &byte2);
    bool hid560_8CH_readProfile(uchar *src128, uchar profileNo);

signals:
    // A device check selected a mouse whose caps differ from the ones held before.
    void deviceCapsChanged();
    // Another program kept the mouse past the wait; why names it.
    void mouseBusy(const QString &why);

private:
    // Runs one command: takes the link, frames the block, moves the data and, for a query, hands
    // reply bytes 1 ... 4 to the non-null out pointers and the data read to readBack. Out values
    // and readBack change only when the query succeeded. False when the link stayed busy or the
    // transfer failed.
    bool issue(const DeviceCommand &command, std::initializer_list<uchar *> replies = {},
               uchar *readBack = nullptr);
    // issue() inside the operation it holds.
    bool transfer(const DeviceCommand &command, std::initializer_list<uchar *> replies, uchar *readBack);
    // Sends code (n, value) for profile n = 1 ... 4, or for profile 1 alone on a mouse with the
    // recoil functions, which keeps the value in its first profile only. Stops at the first profile
    // that did not take it.
    bool sendToProfiles(uchar code, uchar value);
    // Sets one key-option bit, reading the others first; false when the read failed (nothing is
    // written then) or the write did.
    bool setKeyOptionBit560(uchar firstByteBit);
    bool setKeyOptionBit553(uchar fourthByteBit);
    void listenDeviceEvents(uint index, const std::shared_ptr<HidDevice> &events, quint64 connection);
    void deliverStageChange(int stage);
    void deliverRemoval(uint index, quint64 connection);

    HidDevice *openCommand();
    bool finish(bool ok);
    // The fixed waits after a report are measured from the moment it moved, not from the moment
    // the wait starts: the closing and returning in between then shortens the wait instead of
    // lengthening it. Consecutive waits chain on one another's ends, so a late wake-up from the
    // first is taken out of the next rather than added to the total.
    void markTransfer() { m_quietSince = Clock::instance().mark(); }
    void waitAfterTransfer(int ms);
    bool currentIsEncoded() const;
    int currentReportLength() const;
    QByteArray pathOf(int index, bool event) const;
    void forgetPath(int index, bool event);

    HidIo *m_io = nullptr;
    DeviceView *m_view = nullptr;
    DeviceCaps m_caps;
    QList<DeviceDescriptor> m_devices;
    int m_currentIndex = 1;
    std::unique_ptr<HidDevice> m_commandHandle;
    DeviceLock m_deviceLock;
    int m_operationDepth = 0;
    bool m_operationRefused = false;
    bool m_hidFree = true;
    std::atomic<bool> m_listenerRunning{false};
    bool m_settleFlag = true;
    ClockMark m_quietSince;
    QFuture<void> m_listener;
    WakeFd m_listenerWake;
    // Counts the listener's starts (GUI thread only): a removal reported by the task of an earlier
    // start must not end the connection a later start made.
    quint64 m_listenerConnection = 0;
    mutable QMutex m_noticeMutex;
    QStringList m_stageNoticeTexts;
    uchar m_commandReport[kReportSize] = {};
    uchar m_replyReport[kReportSize] = {};
    uchar m_dataArea[kDataAreaSize] = {};
    uchar m_secrecyCode[8] = {};
};
