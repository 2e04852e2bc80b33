// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

// One HID interface as the enumeration reports it.
struct HidInterfaceInfo
{
    QByteArray path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 usagePage = 0;
    quint16 usage = 0;
};

// An open HID interface. The calls follow hidapi's contracts: buffers carry the report ID in byte 0
// and count it; results are the number of bytes moved, 0 for a read that timed out, -1 on error.
class HidDevice
{
public:
    virtual ~HidDevice() = default;
    virtual int sendFeatureReport(const uchar *data, int length) = 0;
    virtual int getFeatureReport(uchar *data, int length) = 0;
    virtual int write(const uchar *data, int length) = 0;
    // timeoutMs -1 blocks until a report arrives.
    virtual int read(uchar *data, int length, int timeoutMs) = 0;
    // Sleeps without a time-out until a report arrives (the bytes read), the descriptor wakeFd
    // becomes readable (0; wakeFd is not read) or the interface fails or goes away (-1). Nothing
    // wakes the caller in between, so a quiet interface costs no CPU.
    virtual int readOrWake(uchar *data, int length, int wakeFd) = 0;
    virtual QString errorString() const = 0;
};

// The single seam through which the program reaches HID: hidapi for real mice, the virtual mouse in
// tests and emulation, optionally wrapped by the wire trace.
class HidIo
{
public:
    virtual ~HidIo() = default;
    virtual QList<HidInterfaceInfo> enumerate(quint16 vendorId, quint16 productId) = 0;
    // Opens in blocking mode; nullptr on failure, with the reason in lastError().
    virtual std::unique_ptr<HidDevice> open(const QByteArray &path) = 0;
    virtual QString lastError() const = 0;
    // True when the last failed open was refused for lack of permission.
    virtual bool lastOpenDenied() const { return false; }
};
