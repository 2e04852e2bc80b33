#pragma once

#include "devicedescriptor.h"

#include <QList>
#include <QObject>
#include <atomic>
#include <memory>

class HidDevice;
class HidIo;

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

    explicit Hid_Thread(HidIo *io = nullptr, QObject *parent = nullptr);
    ~Hid_Thread() override;

    void setHidIo(HidIo *io);
    HidIo *hidIo() const { return m_io; }

    const QList<DeviceDescriptor> &devices() const { return m_devices; }
    void setDevices(const QList<DeviceDescriptor> &devices) { m_devices = devices; }
    int currentDeviceIndex() const { return m_currentIndex; }
    void setCurrentDeviceIndex(int index) { m_currentIndex = index; }
    const DeviceDescriptor *currentDevice() const;

    // Loads secrecy-code bytes 1 ... 6 from a six-character code; any other length keeps the old bytes.
    bool loadSecrecyCode(const QString &sCode);
    const uchar *secrecyCode() const { return m_secrecyCode; }

    HidDevice *openCommandDevice(int index);
    HidDevice *openEventDevice(int index);
    void closeCommandDevice();
    void closeEventDevice();

    bool waitHidFree();
    void waitSettle();
    bool sendReport(int dataLength, bool settle);
    bool queryReport(int dataLength);

    bool isHidFree() const { return m_hidFree; }
    void releaseHid() { m_hidFree = true; }

    bool isListenerRunning() const { return m_listenerRunning.load(); }
    void setListenerRunning(bool running) { m_listenerRunning.store(running); }

    uchar *commandReport() { return m_commandReport; }
    uchar *replyReport() { return m_replyReport; }
    uchar *dataArea() { return m_dataArea; }

public slots:
    uchar hidCS(uchar *cmd);
    void USBDataEncryption(uchar FIFOBuf[], uchar SecrecyCode[]);
    void USBDataDecipher(uchar FIFOBuf[], uchar SecrecyCode[]);

private:
    HidDevice *reopenCommand();
    bool finish(bool ok);
    bool currentIsEncoded() const;
    int currentReportLength() const;
    QByteArray pathOf(int index, bool event) const;
    void forgetPath(int index, bool event);

    HidIo *m_io = nullptr;
    QList<DeviceDescriptor> m_devices;
    int m_currentIndex = 1;
    std::unique_ptr<HidDevice> m_commandHandle;
    std::unique_ptr<HidDevice> m_eventHandle;
    bool m_hidFree = true;
    std::atomic<bool> m_listenerRunning{false};
    bool m_settleFlag = true;
    uchar m_commandReport[kReportSize] = {};
    uchar m_replyReport[kReportSize] = {};
    uchar m_dataArea[kDataAreaSize] = {};
    uchar m_secrecyCode[8] = {};
};
