// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicedescriptor.h"
#include "hidio.h"
#include "wirerecording.h"
#include "wakefd.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <condition_variable>
#include <memory>

struct VirtualMouseMemory;

// What the firmware side of the virtual mouse does with commands. The base class answers every
// command by echoing it and keeps nothing; the family firmwares remember what a real mouse would.
class VirtualFirmware
{
public:
    virtual ~VirtualFirmware() = default;
    // block is the plain 8-byte command. Fill reply (8 bytes, plain) and, for a query with a data
    // phase, input with the bytes the host will read.
    virtual void command(const QByteArray &block, QByteArray &reply, QByteArray &input);
    // One output report of the data phase that follows command block (payload without report ID).
    virtual void data(const QByteArray &block, const QByteArray &payload);

    // Frames a reply as the mice do: eight bytes, byte 7 the checksum of bytes 0 ... 6.
    static void seal(QByteArray &reply);
};

// Model of the emulated mouse: which family it speaks and how its interfaces look.
struct VirtualMouseModel
{
    QString family = QStringLiteral("553");
    bool encoded = false;
    int reportLength = 32;
    QString sCode = QStringLiteral("5A3C91");
    quint16 vid = 0x04d9;
    quint16 pid = 0xa1ee;
    quint16 usagePage = 0xff00;
    quint16 usage = 0xff00;
    quint16 usagePage2 = 0xff01;
    quint16 usage2 = 0xff01;

    // The device-table entry this mouse answers to.
    DeviceDescriptor descriptor() const;
};

// One command as the virtual mouse understood it, with the data phase that followed it.
struct VirtualCommand
{
    QByteArray block;  // plain 8 bytes
    QByteArray data;   // payloads of the output reports after it, concatenated
    bool checksumOk = false;
};

// A mouse in software: the two HID interfaces of one device-table entry. Thread-safe, since the
// event listener reads its event interface from a pool thread.
class VirtualMouse : public QObject, public HidIo
{
    Q_OBJECT

public:
    enum class Fault {
        None,
        NoAnswer,    // data-phase input reports never come
        FailWrite,   // reports sent to the mouse fail
        ShortRead,   // replies and input reports arrive cut short
        FailOpen,    // the interfaces exist but cannot be opened
        DenyOpen,    // ... because permission is denied
        Unplug,      // the mouse goes away as the transfer starts
        Late,        // the input report arrives after the host stopped waiting for it
        Corrupt,     // the reply or input report arrives with every bit inverted
        Replug,      // the mouse goes away and comes back at once under new paths
    };

    explicit VirtualMouse(const VirtualMouseModel &model = {}, QObject *parent = nullptr);
    ~VirtualMouse() override;

    const VirtualMouseModel &model() const { return m_model; }
    // Starts with the firmware of the model's family.
    void setFirmware(std::unique_ptr<VirtualFirmware> firmware);
    VirtualFirmware *firmware() const { return m_firmware.get(); }

    // HidIo
    QList<HidInterfaceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    std::unique_ptr<HidDevice> open(const QByteArray &path) override;
    QString lastError() const override;
    bool lastOpenDenied() const override;

    // The interface paths of the mouse as plugged now; a replug changes them.
    QByteArray commandPath() const;
    QByteArray eventPath() const;

    // Test and emulation controls.
    void unplug();
    void plug();
    bool isPlugged() const;
    // The fault hits every transfer on the command interface or, with atTransfer N > 0, only the
    // N-th from now (counting set-feature, get-feature, write and read as the wire trace shows
    // them); an open fault then hits the opens just before that transfer. setFault replaces the
    // staged faults, addFault stages one more.
    void setFault(Fault fault, int atTransfer = 0);
    void addFault(Fault fault, int atTransfer = 0);
    // A second mouse of the same model on the bus; its interfaces reach the same memory.
    void setSecondMouse(bool present);
    void raiseStageChange(int stage);
    void queueEvent(const QByteArray &report);
    QList<VirtualCommand> commands() const;
    void clearCommands();
    // What the family firmware keeps (include virtualfirmware.h); empty for other firmware.
    VirtualMouseMemory memory() const;
    QStringList describeMemory() const;

signals:
    // Emitted on plug and unplug, like a hotplug notification of the system.
    void presenceChanged(bool plugged);

private:
    friend class VirtualHandle;
    int sendFeature(const uchar *data, int length);
    int getFeature(uchar *data, int length);
    int writeOutput(const uchar *data, int length);
    // As the kernel's hidraw does, every open file has a queue of its own that starts empty and gets
    // the input reports sent while it is open; closing it drops what it held.
    struct OpenFile
    {
        bool event = false;
        quint64 generation = 0;
        QList<QByteArray> queue;
        // Readable while a report may be waiting or after an unplug.
        WakeFd ready;
    };
    // The mouse keeps weak references: a handle may outlive it, and closing one must not reach it.
    std::shared_ptr<OpenFile> attach(bool event);
    // Appends report to the queue of every file open on the interface (m_mutex held).
    void deliver(bool event, const QByteArray &report);
    int readInput(OpenFile &file, uchar *data, int length, int timeoutMs);
    // The next report of the file if its handle is alive: the bytes moved, 0 when none is there
    // (the file's ready signal is then cleared), -1 when the handle is dead.
    int takeInput(OpenFile &file, uchar *data, int length);
    // Whether a read of the file gets a report now, after the staged faults (m_mutex held).
    bool hasAnswer(OpenFile &file);
    int takeFirst(OpenFile &file, uchar *data, int length);
    // Counts a transfer on the command interface and unplugs or replugs when that is staged for it.
    void countTransfer();
    // Whether the staged fault hits the transfer counted last (m_mutex held).
    bool faultHits(Fault fault) const;
    bool knowsPath(const QByteArray &path) const;

    VirtualMouseModel m_model;
    uchar m_secrecyCode[8] = {};
    std::unique_ptr<VirtualFirmware> m_firmware;

    mutable QMutex m_mutex;
    // Not QWaitCondition: its unlocking inside Qt hides the mutex from ThreadSanitizer, which then
    // reports a locked mutex locked again; this one unlocks m_mutex through its own lock().
    std::condition_variable_any m_arrived;
    bool m_plugged = true;
    quint64 m_plugGeneration = 0;
    struct StagedFault
    {
        Fault fault;
        quint64 at;  // the transfer it hits; 0 for all
    };
    QList<StagedFault> m_faults;
    quint64 m_transfers = 0;
    int m_port = 0;
    bool m_secondMouse = false;
    QString m_lastError;
    bool m_lastDenied = false;
    QByteArray m_reply;
    QList<std::weak_ptr<OpenFile>> m_openFiles;
    QList<VirtualCommand> m_commands;
    WireRecording m_recording;
};
