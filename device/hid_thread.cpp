// SPDX-License-Identifier: GPL-3.0-or-later
#include "hid_thread.h"

#include "cipher.h"
#include "clock.h"
#include "devicetable.h"
#include "hidio.h"

#include <QLoggingCategory>
#include <vector>

Q_LOGGING_CATEGORY(lcHid, "ospra.hid")

namespace {
// A reply that does not echo its command or whose checksum fails is no answer to it: what it
// carries is not taken. Checked on a plain copy, since a reply followed by data is kept as it came.
bool answers(const uchar *reply8, uchar code, const uchar *secrecyCode)
{
    // The reply is checked on a copy so that m_replyReport keeps the bytes exactly as they
    // arrived; queryReport unscrambles the real buffer itself, and only when no data phase
    // follows.
    uchar plain[8];
    std::copy(reply8, reply8 + 8, plain);
    if (secrecyCode)
        Cipher::unscramble(plain, secrecyCode);
    if (Cipher::replyAnswers(plain, 8, code))
        return true;
    qCDebug(lcHid).noquote() << QStringLiteral("reply %1 does not answer command %2")
                                    .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(plain), 8).toHex(' ').toUpper()))
                                    .arg(code, 2, 16, QLatin1Char('0'));
    return false;
}

// The report buffers are sized from the table's report length, so only a size the mice use is
// trusted with an allocation.
bool fitsDataPhase(int dataLength, int reportLength)
{
    // Both limits must hold: the data length may not exceed the 512-byte data area, and the report
    // length must be one the device table accepts. For example, 600 data bytes fail even with an
    // accepted report length.
    if (DeviceTable::isReportLength(reportLength) && dataLength <= Hid_Thread::kDataAreaSize)
        return true;
    qCDebug(lcHid) << "data phase of" << dataLength << "bytes does not fit report length" << reportLength;
    return false;
}
} // namespace

Hid_Thread::Hid_Thread(HidIo *io, QObject *parent)
    : QObject(parent)
    , m_io(io)
{
}

Hid_Thread::~Hid_Thread()
{
    // The pool task reads members of this object, so it is woken and waited for before they are
    // destroyed.
    stopListener();
    waitForListener();
    // A program may end inside an operation it holds (ospractl holds one for a whole command).
    while (m_operationDepth > 0)
        endOperation();
}

// The command handle was opened through the old seam, so it is closed as well before m_io is
// replaced.
void Hid_Thread::setHidIo(HidIo *io)
{
    // The listener reads through the seam; it must be gone before the seam changes.
    stopListener();
    waitForListener();
    closeCommandDevice();
    m_io = io;
}

QList<DeviceDescriptor> Hid_Thread::devices() const
{
    QMutexLocker lock(&m_devicesMutex);
    // The list is returned as a copy taken under the lock, so the caller holds a snapshot that
    // later forgetPath calls do not change.
    return m_devices;
}

void Hid_Thread::setDevices(const QList<DeviceDescriptor> &devices)
{
    QMutexLocker lock(&m_devicesMutex);
    m_devices = devices;
}

int Hid_Thread::currentDeviceIndex() const
{
    QMutexLocker lock(&m_devicesMutex);
    return m_currentIndex;
}

void Hid_Thread::setCurrentDeviceIndex(int index)
{
    QMutexLocker lock(&m_devicesMutex);
    m_currentIndex = index;
}

DeviceDescriptor Hid_Thread::currentDevice() const
{
    QMutexLocker lock(&m_devicesMutex);
    // value() yields a default entry for an index out of range, such as the initial index 1 on a
    // list with fewer than two entries.
    return m_devices.value(m_currentIndex);
}

void Hid_Thread::setDeviceCaps(const DeviceCaps &caps)
{
    // Only a real change emits deviceCapsChanged, so a device check that finds the same mouse
    // again stays silent.
    if (caps == m_caps)
        return;
    m_caps = caps;
    emit deviceCapsChanged();
}

bool Hid_Thread::loadSecrecyCode(const QString &sCode)
{
    // Six characters fill bytes 1 to 6 of the eight-byte code, and bytes 0 and 7 are left as they
    // were. For example, "ABCDEF" puts 'A' in byte 1 and 'F' in byte 6.
    if (sCode.size() != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        m_secrecyCode[i + 1] = uchar(sCode.at(i).toLatin1());
    return true;
}

QByteArray Hid_Thread::pathOf(int index, bool event) const
{
    QMutexLocker lock(&m_devicesMutex);
    // An index out of range gives an empty path, which callers treat the same as a missing
    // interface.
    if (index < 0 || index >= m_devices.size())
        return {};
    const DeviceDescriptor &d = m_devices.at(index);
    return event ? d.eventPath : d.commandPath;
}

void Hid_Thread::forgetPath(int index, bool event)
{
    QMutexLocker lock(&m_devicesMutex);
    if (index < 0 || index >= m_devices.size())
        return;
    DeviceDescriptor &d = m_devices[index];
    (event ? d.eventPath : d.commandPath).clear();
}

HidDevice *Hid_Thread::openCommandDevice(int index)
{
    const QByteArray path = pathOf(index, false);
    if (path.isEmpty() || !m_io)
        return nullptr;
    // The old handle is closed before the new one opens, so this object holds at most one command
    // handle.
    m_commandHandle.reset();
    m_commandHandle = m_io->open(path);
    if (!m_commandHandle) {
        qCDebug(lcHid) << "command interface lost:" << m_io->lastError();
        // Every later command fails at once until the next device check finds the interface again.
        forgetPath(index, false);
    }
    return m_commandHandle.get();
}

void Hid_Thread::closeCommandDevice()
{
    m_commandHandle.reset();
}

bool Hid_Thread::beginOperation()
{
    m_linkMutex.lock();
    // Only the outermost call takes the device lock; nested calls on the same thread pass the
    // recursive link mutex and reuse the outermost result.
    if (m_operationDepth++ == 0) {
        const QByteArray commandPath = currentDevice().commandPath;
        // An entry without a command path takes no lock and is not refused; its commands then fail
        // when they try to open the interface.
        m_operationRefused = !commandPath.isEmpty() && !m_deviceLock.acquire(commandPath);
        if (m_operationRefused) {
            qCDebug(lcHid).noquote() << m_deviceLock.error();
            emit mouseBusy(m_deviceLock.error());
        }
    }
    // The link mutex stays locked even when the operation is refused, so the matching endOperation
    // must still be called.
    return !m_operationRefused;
}

void Hid_Thread::endOperation()
{
    // An unmatched call returns here, because unlocking a mutex this thread does not hold is not
    // allowed.
    if (m_operationDepth == 0)
        return;
    if (--m_operationDepth == 0) {
        m_deviceLock.release();
        m_operationRefused = false;
    }
    m_linkMutex.unlock();
}

bool Hid_Thread::waitHidFree()
{
    // The loop polls up to 255 times, 8 ms apart, which is about two seconds, and stops early once
    // endCommands was called. Clearing the flag claims the link, and finish hands it back.
    for (int pass = 0; pass < kBusyPasses && !m_commandsEnded.load(); ++pass) {
        if (m_hidFree) {
            m_hidFree = false;
            return true;
        }
        Clock::instance().sleepMs(kBusyPassMs);
    }
    return false;
}

void Hid_Thread::waitAfterTransfer(int ms)
{
    Clock::instance().sleepMsSince(m_quietSince, ms);
    // The mark moves forward by the planned wait rather than to the current time. For example, a
    // report at 0 and a 120 ms wait that wakes late at 125 leave the mark at 120, so a following
    // 120 ms wait ends at 240.
    m_quietSince = m_quietSince.afterMs(ms);
}

void Hid_Thread::waitSettle()
{
    // The wait is two 64 ms waits chained from the last transfer, 128 ms in all, unless
    // m_settleFlag was set again during the first one.
    m_settleFlag = false;
    waitAfterTransfer(64);
    if (!m_settleFlag) {
        m_settleFlag = true;
        waitAfterTransfer(64);
    }
}

bool Hid_Thread::currentIsEncoded() const
{
    return currentDevice().isEncode;
}

int Hid_Thread::currentReportLength() const
{
    return currentDevice().reportLength;
}

HidDevice *Hid_Thread::openCommand()
{
    return openCommandDevice(currentDeviceIndex());
}

bool Hid_Thread::finish(bool ok)
{
    // Every exit of sendReport and queryReport passes through here: the handle is closed and the
    // busy flag is freed, or the next waitHidFree would wait out its whole bound.
    closeCommandDevice();
    m_hidFree = true;
    return ok;
}

bool Hid_Thread::sendReport(int dataLength, bool settle)
{
    // One open file for the whole command: hidraw queues input reports per open file and empties
    // the queue on close, so a reopen between the command and its data phase loses the data.
    HidDevice *device = openCommand();
    if (!device)
        return finish(false);
    // Bytes 1 to 8 are scrambled in place and report ID byte 0 is left alone, so m_commandReport
    // holds the scrambled block from here on.
    if (currentIsEncoded())
        Cipher::scramble(m_commandReport + 1, m_secrecyCode);

    const int sent = device->sendFeatureReport(m_commandReport, kReportSize);
    // The moment is marked even when the send failed, so every later wait is measured from this
    // report.
    markTransfer();
    if (sent < 0) {
        qCDebug(lcHid) << "command report not sent:" << device->errorString();
        return finish(false);
    }
    if (settle)
        waitSettle();
    if (dataLength <= 0)
        return finish(true);

    const int reportLength = currentReportLength();
    if (!fitsDataPhase(dataLength, reportLength))
        return finish(false);
    // For example, 512 data bytes with a report length of 64 go out as eight writes of 65 bytes
    // each, where byte 0 is report ID 0.
    const int chunk = qMin(dataLength, reportLength);
    std::vector<uchar> buffer(size_t(reportLength + 1), 0);
    for (int offset = 0; offset < dataLength; offset += chunk) {
        buffer[0] = 0x00;
        // The amount copied is clamped so the copy never reads past the end of the 512-byte data
        // area.
        const int available = qMin(chunk, kDataAreaSize - offset);
        std::copy(m_dataArea + offset, m_dataArea + offset + available, buffer.begin() + 1);
        const int written = device->write(buffer.data(), reportLength + 1);
        markTransfer();
        if (written < 0) {
            qCDebug(lcHid) << "output report not written:" << device->errorString();
            return finish(false);
        }
        // Each output report is followed by a 120 ms gap, measured from its own write.
        waitAfterTransfer(kReportGapMs);
    }
    if (settle)
        waitSettle();
    return finish(true);
}

bool Hid_Thread::queryReport(int dataLength)
{
    // Opened before the query goes out, so the input reports of its data phase reach this file.
    HidDevice *device = openCommand();
    if (!device)
        return finish(false);
    // The command code is saved before scrambling, because the reply is matched against the plain
    // code.
    const uchar code = m_commandReport[1];
    const bool encoded = currentIsEncoded();
    if (encoded)
        Cipher::scramble(m_commandReport + 1, m_secrecyCode);

    if (device->sendFeatureReport(m_commandReport, kReportSize) < 0) {
        qCDebug(lcHid) << "query not sent:" << device->errorString();
        return finish(false);
    }
    const int replied = device->getFeatureReport(m_replyReport, kReportSize);
    // The reply must fill all 9 bytes of the report to count as an answer.
    if (replied < kReportSize) {
        // A cut-short reply is a failure, not a partial answer: the getters keep their inputs.
        qCDebug(lcHid) << "reply not read:"
                       << (replied < 0 ? device->errorString()
                                       : QStringLiteral("%1 of %2 bytes").arg(replied).arg(kReportSize));
        return finish(false);
    }
    if (!answers(m_replyReport + 1, code, encoded ? m_secrecyCode : nullptr))
        return finish(false);
    if (dataLength <= 0) {
        finish(true);
        // Unscrambling happens in place so the callers read plain reply bytes; when a data phase
        // follows, the reply is left as it came.
        if (encoded)
            Cipher::unscramble(m_replyReport + 1, m_secrecyCode);
        return true;
    }

    const int reportLength = currentReportLength();
    if (!fitsDataPhase(dataLength, reportLength))
        return finish(false);
    const int chunk = qMin(dataLength, reportLength);
    std::vector<uchar> buffer(size_t(reportLength + 1), 0);
    for (int offset = 0; offset < dataLength; offset += chunk) {
        // The buffer is cleared each round, so a short report cannot leave bytes behind from the
        // previous one.
        std::fill(buffer.begin(), buffer.end(), 0);
        const int got = device->read(buffer.data(), reportLength + 1, kDataReadTimeoutMs);
        // A timeout returns 0, so it is caught here together with short reads and errors.
        if (got < chunk) {
            qCDebug(lcHid) << (got == 0   ? QStringLiteral("no input report within %1 ms").arg(kDataReadTimeoutMs)
                               : got > 0 ? QStringLiteral("input report of %1 bytes, %2 expected").arg(got).arg(chunk)
                                         : QStringLiteral("input report not read: %1").arg(device->errorString()));
            return finish(false);
        }
        const int available = qMin(chunk, kDataAreaSize - offset);
        std::copy(buffer.begin(), buffer.begin() + available, m_dataArea + offset);
    }
    return finish(true);
}

// These slots only forward to Cipher.
uchar Hid_Thread::hidCS(uchar *cmd)
{
    return Cipher::checksum(cmd);
}

void Hid_Thread::USBDataEncryption(uchar FIFOBuf[], uchar SecrecyCode[])
{
    Cipher::scramble(FIFOBuf, SecrecyCode);
}

void Hid_Thread::USBDataDecipher(uchar FIFOBuf[], uchar SecrecyCode[])
{
    Cipher::unscramble(FIFOBuf, SecrecyCode);
}
