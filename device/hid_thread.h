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
#include <QRecursiveMutex>
#include <QStringList>
#include <atomic>
#include <memory>

class DeviceView;
class HidDevice;
class HidIo;
struct DeviceCommand;
struct KeyOptionBit;

// The device link: the current device's two interfaces, the 9-byte command and reply reports, the
// 512-byte data area and the busy flag that lets one command at a time use them. Every transfer runs
// synchronously on the caller's thread, and no event loop runs inside one.
//
// Threads. ospractl uses the link from its one thread. The window runs its operations on the link
// worker's thread (LinkWorker) and a few short commands on the GUI thread (a device check's key
// options, the stage read when the pages come up), never both at once:
// - commands and operations hold the link lock (beginOperation ... endOperation) for their whole
//   length, so a command of another thread waits until the running operation ended;
// - the device list and the current entry are guarded on their own, since the listener's removal
//   forgets a path on the GUI thread while an operation may be reading them;
// - the caps, the secrecy code and the reading of the data files change only in a device check,
//   which the window runs on the GUI thread while no operation runs (LinkWorker::whenIdle);
// - the listener runs on a pool thread and touches nothing but its event interface, its flag and
//   the notice texts; its effects reach the view queued to this object's thread (the GUI thread).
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

    QList<DeviceDescriptor> devices() const;
    void setDevices(const QList<DeviceDescriptor> &devices);
    int currentDeviceIndex() const;
    void setCurrentDeviceIndex(int index);
    // The entry in use; an empty one (no command path) when none is.
    DeviceDescriptor currentDevice() const;

    // Loads secrecy-code bytes 1 ... 6 from a six-character code; any other length keeps the old bytes.
    bool loadSecrecyCode(const QString &sCode);
    const uchar *secrecyCode() const { return m_secrecyCode; }

    HidDevice *openCommandDevice(int index);
    void closeCommandDevice();

    // The lock that keeps other programs off the mouse (see DeviceLock). Every command takes it for
    // itself unless an operation already holds it.
    DeviceLock &deviceLock() { return m_deviceLock; }
    // Holds the lock over several commands, counted, and the link lock that keeps the commands of
    // other threads out meanwhile. False (and mouseBusy) when another program kept the mouse; every
    // command of the operation then fails at once. Each call, taken or not, is matched by one
    // endOperation on the same thread.
    bool beginOperation();
    void endOperation();

    bool waitHidFree();
    // 128 ms after the last report moved (or after the wait that already followed it).
    void waitSettle();
    bool sendReport(int dataLength, bool settle);
    bool queryReport(int dataLength);

    bool isHidFree() const { return m_hidFree; }
    void releaseHid() { m_hidFree = true; }
    // The program ends: no command starts any more, so an operation under way stops at its next
    // command (and stores nothing) instead of keeping the quit waiting. Any thread may call it.
    void endCommands() { m_commandsEnded.store(true); }

    bool isListenerRunning() const { return m_listenerRunning.load(); }
    void setListenerRunning(bool running) { m_listenerRunning.store(running); }

    enum class ListenerStart {
        Started,
        NoEventInterface,  // the entry has none, or it went away
        Denied,            // this user may not open it
        Failed,            // it does not open for another reason
    };
    // Opens the event interface of device entry index here, so no report sent from now on is
    // missed, sets the key-option bit that makes the mouse report stage changes (its family's
    // stageReports) and watches the interface on the global thread pool. Nothing is sent when the
    // interface does not open.
    ListenerStart startListener(int index, const KeyOptionBit &stageReports);
    // Wakes the listener and asks it to end; it then touches nothing of the view.
    void stopListener();
    // Blocks until the listener task has ended, which is at once after stopListener.
    void waitForListener();

    // The eight tray texts for stages 1 ... 7 and for any other stage. Safe to replace while the
    // listener reads them; missing entries keep the default text.
    void setStageNoticeTexts(const QStringList &texts);
    QString stageNotice(int stage) const;

    // Runs one command: takes the link, frames the block, moves the data and, for a query, copies
    // reply bytes 1 ... 4 to replyBytes and the data read to readBack (either may be null). They
    // change only when the query succeeded. False when the link stayed busy or the transfer failed.
    bool issue(const DeviceCommand &command, uchar *replyBytes = nullptr, uchar *readBack = nullptr);

    uchar *commandReport() { return m_commandReport; }
    uchar *replyReport() { return m_replyReport; }
    uchar *dataArea() { return m_dataArea; }

public slots:
    uchar hidCS(uchar *cmd);
    void USBDataEncryption(uchar FIFOBuf[], uchar SecrecyCode[]);
    void USBDataDecipher(uchar FIFOBuf[], uchar SecrecyCode[]);

signals:
    // A device check selected a mouse whose caps differ from the ones held before.
    void deviceCapsChanged();
    // Another program kept the mouse past the wait; why names it.
    void mouseBusy(const QString &why);

private:
    // issue() inside the operation it holds.
    bool transfer(const DeviceCommand &command, uchar *replyBytes, uchar *readBack);
    // Sets one key-option bit, reading the others first; false when the read failed (nothing is
    // written then) or the write did.
    bool setKeyOptionBit(const KeyOptionBit &option);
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
    // Held by the thread whose operation or command uses the link.
    QRecursiveMutex m_linkMutex;
    // Guards m_devices and m_currentIndex.
    mutable QMutex m_devicesMutex;
    int m_operationDepth = 0;
    bool m_operationRefused = false;
    bool m_hidFree = true;
    std::atomic<bool> m_listenerRunning{false};
    bool m_settleFlag = true;
    ClockMark m_quietSince;
    std::atomic<bool> m_commandsEnded{false};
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
