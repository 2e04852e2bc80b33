// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtualmouse.h"

#include "cipher.h"
#include "clock.h"
#include "virtualfirmware.h"
#include "wakefd.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
// Flips every bit; the argument is taken by value, so the caller's bytes are unchanged.
QByteArray invert(QByteArray bytes)
{
    for (char &c : bytes)
        c = char(~uchar(c));
    return bytes;
}
} // namespace

// Plain firmware echoes every command, gives no data phase and ignores data blocks.
void VirtualFirmware::command(const QByteArray &block, QByteArray &reply, QByteArray &input)
{
    reply = block;
    input.clear();
}

void VirtualFirmware::data(const QByteArray &, const QByteArray &)
{
}

// Pads or cuts the reply to exactly eight bytes, then puts the checksum of the block in byte 7.
void VirtualFirmware::seal(QByteArray &reply)
{
    reply = reply.leftJustified(8, '\0', true);
    reply[7] = char(Cipher::checksum(reinterpret_cast<const uchar *>(reply.constData())));
}

// The HidDevice for one opened path. On a command file each transfer is counted before it reaches
// the mouse, so faults staged for a transfer number fire on it. An event file can only be read;
// its sends and writes fail as though the mouse were gone. Feature and write results go into the
// mouse's recording.
class VirtualHandle : public HidDevice
{
public:
    VirtualHandle(VirtualMouse *mouse, std::shared_ptr<VirtualMouse::OpenFile> file)
        : m_mouse(mouse)
        , m_file(std::move(file))
    {
    }

    int sendFeatureReport(const uchar *data, int length) override
    {
        // commandTransfer counts and checks first, so an unplug staged for this transfer makes
        // this very transfer fail.
        return recorded("set-feature", data, commandTransfer() ? m_mouse->sendFeature(data, length) : fail());
    }
    int getFeatureReport(uchar *data, int length) override
    {
        return recorded("get-feature", data, commandTransfer() ? m_mouse->getFeature(data, length) : fail());
    }
    int write(const uchar *data, int length) override
    {
        return recorded("write", data, commandTransfer() ? m_mouse->writeOutput(data, length) : fail());
    }
    int read(uchar *data, int length, int timeoutMs) override
    {
        // Event reads are not counted as transfers, so they never move staged faults along;
        // command reads are counted.
        if (m_file->event)
            return alive() ? m_mouse->readInput(*m_file, data, length, timeoutMs) : fail();
        return commandTransfer() ? m_mouse->readInput(*m_file, data, length, timeoutMs) : fail();
    }
    // Sleeps on the file's ready signal, which the mouse raises when it queues a report for it or
    // goes away: no timer runs while nothing happens.
    int readOrWake(uchar *data, int length, int wakeFd) override
    {
        // A command file's wait counts as one transfer per call, not one per wake.
        if (!m_file->event)
            m_mouse->countTransfer();
        for (;;) {
            const int got = m_mouse->takeInput(*m_file, data, length);
            if (got < 0)
                return fail();
            if (got > 0)
                return got;
            // A wake from wakeFd returns 0. A raised ready signal loops back to take the report,
            // or to fail when it came from an unplug.
            if (waitReadable(m_file->ready.fd(), wakeFd) == Readiness::Woken)
                return 0;
        }
    }
    QString errorString() const override { return m_error; }

private:
    int recorded(const char *kind, const uchar *data, int result)
    {
        // Failed transfers are recorded too, with their -1.
        m_mouse->m_recording.transfer(kind, data, result);
        return result;
    }
    bool commandTransfer()
    {
        // Transfers on an event file fail at once and are not counted.
        if (m_file->event)
            return false;
        m_mouse->countTransfer();
        return alive();
    }
    // A handle opened before an unplug stays dead even after the mouse comes back, as a hidraw
    // file descriptor does.
    bool alive()
    {
        QMutexLocker lock(&m_mouse->m_mutex);
        // The generation was stamped at open; unplug raises it, so plugging back in does not
        // revive older handles.
        return m_mouse->m_plugged && m_mouse->m_plugGeneration == m_file->generation;
    }
    int fail()
    {
        m_error = QStringLiteral("virtual mouse: device removed");
        return -1;
    }

    VirtualMouse *m_mouse;
    std::shared_ptr<VirtualMouse::OpenFile> m_file;
    QString m_error;
};

// The firmware follows the model's family. The secrecy code gets bytes 1 ... 6 from the characters
// of sCode only when it is exactly six long; otherwise the member keeps its initial value.
VirtualMouse::VirtualMouse(const VirtualMouseModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_firmware(FamilyFirmware::forFamily(model.family))
{
    if (m_model.sCode.size() == 6) {
        for (int i = 0; i < 6; ++i)
            m_secrecyCode[i + 1] = uchar(m_model.sCode.at(i).toLatin1());
    }
}

VirtualMouse::~VirtualMouse() = default;

// Swapped under the lock, so a transfer running on another thread finishes with the old firmware.
// memory() and describeMemory() return empty results for firmware that is not a FamilyFirmware.
void VirtualMouse::setFirmware(std::unique_ptr<VirtualFirmware> firmware)
{
    QMutexLocker lock(&m_mutex);
    m_firmware = std::move(firmware);
}

namespace {
// Marks the paths of the second mouse, which shares this mouse's state; e.g.
// "virtual:second-command-1".
const QByteArray kSecondPrefix = QByteArrayLiteral("second-");

// Paths of the mouse plugged in port n: "virtual:command", then "virtual:command-1" after a replug.
QByteArray portPath(const char *interface, int port)
{
    // Port 0 gets no suffix; port 2 gives "virtual:event-2".
    QByteArray path = QByteArrayLiteral("virtual:") + interface;
    return port ? path + '-' + QByteArray::number(port) : path;
}
} // namespace

QByteArray VirtualMouse::commandPath() const
{
    QMutexLocker lock(&m_mutex);
    return portPath("command", m_port);
}

QByteArray VirtualMouse::eventPath() const
{
    QMutexLocker lock(&m_mutex);
    return portPath("event", m_port);
}

// Runs with m_mutex held by open(). Second-mouse paths are known only while a second mouse is
// present; the prefix after "virtual:" (8 characters) is cut, so "virtual:second-command" becomes
// "virtual:command". Only the current port matches, so a path from before a replug is unknown.
bool VirtualMouse::knowsPath(const QByteArray &path) const
{
    const QByteArray own = path.startsWith("virtual:" + kSecondPrefix) && m_secondMouse
                               ? "virtual:" + path.mid(8 + kSecondPrefix.size())
                               : path;
    return own == portPath("command", m_port) || own == portPath("event", m_port);
}

QList<HidInterfaceInfo> VirtualMouse::enumerate(quint16 vendorId, quint16 productId)
{
    QMutexLocker lock(&m_mutex);
    // Zero for either id matches any value, as in hidapi's enumeration.
    const bool matches = (vendorId == 0 || vendorId == m_model.vid) && (productId == 0 || productId == m_model.pid);
    if (!m_plugged || !matches)
        return {};
    // Each mouse has two interfaces: the command one with the first usage pair and the event one
    // with the second.
    QList<HidInterfaceInfo> found{{portPath("command", m_port), m_model.vid, m_model.pid, m_model.usagePage, m_model.usage},
                                  {portPath("event", m_port), m_model.vid, m_model.pid, m_model.usagePage2, m_model.usage2}};
    if (m_secondMouse) {
        found.append({"virtual:" + kSecondPrefix + portPath("command", m_port).mid(8), m_model.vid, m_model.pid,
                      m_model.usagePage, m_model.usage});
        found.append({"virtual:" + kSecondPrefix + portPath("event", m_port).mid(8), m_model.vid, m_model.pid,
                      m_model.usagePage2, m_model.usage2});
    }
    return found;
}

std::unique_ptr<HidDevice> VirtualMouse::open(const QByteArray &path)
{
    QMutexLocker lock(&m_mutex);
    m_lastDenied = false;
    if (!m_plugged || !knowsPath(path)) {
        m_lastError = QStringLiteral("cannot open %1: no such device").arg(QString::fromLatin1(path));
        return nullptr;
    }
    // A refusal fires when it is staged for any time (0) or for the transfer right after this
    // open; the first match decides. Refusals stay staged, so one staged for any time refuses
    // every open.
    const auto refusal = std::find_if(m_faults.cbegin(), m_faults.cend(), [this](const StagedFault &staged) {
        const bool beforeStagedTransfer = staged.at == 0 || m_transfers + 1 == staged.at;
        return (staged.fault == Fault::FailOpen || staged.fault == Fault::DenyOpen) && beforeStagedTransfer;
    });
    if (refusal != m_faults.cend()) {
        m_lastDenied = refusal->fault == Fault::DenyOpen;
        m_lastError = m_lastDenied ? QStringLiteral("permission denied on %1").arg(QString::fromLatin1(path))
                                   : QStringLiteral("cannot open %1: I/O error").arg(QString::fromLatin1(path));
        return nullptr;
    }
    // Whether the handle is an event file depends on "event" appearing in the path.
    return std::make_unique<VirtualHandle>(this, attach(path.contains("event")));
}

QString VirtualMouse::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

bool VirtualMouse::lastOpenDenied() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastDenied;
}

// Raising the generation kills every open handle for good. Their queues are emptied and each ready
// signal and the condition are raised, so readers in readOrWake or readInput wake and get -1. The
// signal is emitted after the lock is released.
void VirtualMouse::unplug()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_plugged)
            return;
        m_plugged = false;
        ++m_plugGeneration;
        for (const std::weak_ptr<OpenFile> &open : std::as_const(m_openFiles)) {
            if (const std::shared_ptr<OpenFile> file = open.lock()) {
                file->queue.clear();
                file->ready.signal();
            }
        }
        m_arrived.notify_all();
    }
    emit presenceChanged(false);
}

// Only lets enumerations and new opens succeed again; the generation is left alone, so handles
// opened before the unplug stay dead.
void VirtualMouse::plug()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_plugged)
            return;
        m_plugged = true;
    }
    emit presenceChanged(true);
}

bool VirtualMouse::isPlugged() const
{
    QMutexLocker lock(&m_mutex);
    return m_plugged;
}

// Replaces any staged faults. atTransfer counts from now: with 10 transfers done, atTransfer 3
// fires at the 13th. Zero or less fires on every transfer.
void VirtualMouse::setFault(Fault fault, int atTransfer)
{
    QMutexLocker lock(&m_mutex);
    m_faults.clear();
    if (fault != Fault::None)
        m_faults.append({fault, atTransfer > 0 ? m_transfers + quint64(atTransfer) : 0});
}

// Like setFault, but keeps the faults already staged, so several can fire.
void VirtualMouse::addFault(Fault fault, int atTransfer)
{
    QMutexLocker lock(&m_mutex);
    if (fault != Fault::None)
        m_faults.append({fault, atTransfer > 0 ? m_transfers + quint64(atTransfer) : 0});
}

void VirtualMouse::setSecondMouse(bool present)
{
    QMutexLocker lock(&m_mutex);
    m_secondMouse = present;
}

// Caller holds m_mutex. A fault staged for transfer n hits while m_transfers equals n, which
// covers the transfer that made the count n and every reply and read until the next count.
bool VirtualMouse::faultHits(Fault fault) const
{
    return std::any_of(m_faults.cbegin(), m_faults.cend(), [this, fault](const StagedFault &staged) {
        return staged.fault == fault && (staged.at == 0 || m_transfers == staged.at);
    });
}

// Counts the transfer, then acts on an Unplug or Replug staged for it outside the lock, because
// unplug() and plug() take the lock themselves and emit signals. A replug moves the mouse to the
// next port, so it reappears under new paths.
void VirtualMouse::countTransfer()
{
    bool unplugs = false;
    bool replugs = false;
    {
        QMutexLocker lock(&m_mutex);
        ++m_transfers;
        unplugs = faultHits(Fault::Unplug);
        // A replug staged while the mouse is already unplugged does nothing.
        replugs = faultHits(Fault::Replug) && m_plugged;
    }
    if (!unplugs && !replugs)
        return;
    unplug();
    if (replugs) {
        {
            QMutexLocker lock(&m_mutex);
            ++m_port;
        }
        plug();
    }
}

void VirtualMouse::raiseStageChange(int stage)
{
    // The stage becomes the fourth byte after a fixed three-byte prefix; the length is given
    // because the prefix holds a zero byte.
    queueEvent(QByteArray::fromRawData("\x06\x07\x00", 3) + char(stage));
}

void VirtualMouse::queueEvent(const QByteArray &report)
{
    QMutexLocker lock(&m_mutex);
    deliver(true, report);
}

// Drops the entries of closed handles, then registers a file of the current generation. The mouse
// holds only weak references, so a file dies with its handle.
std::shared_ptr<VirtualMouse::OpenFile> VirtualMouse::attach(bool event)
{
    // m_mutex held by open().
    m_openFiles.removeIf([](const std::weak_ptr<OpenFile> &open) { return open.expired(); });
    auto file = std::make_shared<OpenFile>();
    file->event = event;
    file->generation = m_plugGeneration;
    m_openFiles.append(file);
    return file;
}

// Caller holds m_mutex. The report goes to each live file of the kind asked and of the current
// generation, and both kinds of reader are woken: ready for readOrWake, m_arrived for readInput.
void VirtualMouse::deliver(bool event, const QByteArray &report)
{
    for (const std::weak_ptr<OpenFile> &open : std::as_const(m_openFiles)) {
        const std::shared_ptr<OpenFile> file = open.lock();
        if (file && file->event == event && file->generation == m_plugGeneration) {
            file->queue.append(report);
            file->ready.signal();
        }
    }
    m_arrived.notify_all();
}

QList<VirtualCommand> VirtualMouse::commands() const
{
    QMutexLocker lock(&m_mutex);
    return m_commands;
}

void VirtualMouse::clearCommands()
{
    QMutexLocker lock(&m_mutex);
    m_commands.clear();
}

VirtualMouseMemory VirtualMouse::memory() const
{
    QMutexLocker lock(&m_mutex);
    const auto *family = dynamic_cast<const FamilyFirmware *>(m_firmware.get());
    return family ? family->memory() : VirtualMouseMemory();
}

QStringList VirtualMouse::describeMemory() const
{
    QMutexLocker lock(&m_mutex);
    const auto *family = dynamic_cast<const FamilyFirmware *>(m_firmware.get());
    return family ? family->memory().describe(family->family()) : QStringList();
}

int VirtualMouse::sendFeature(const uchar *data, int length)
{
    QMutexLocker lock(&m_mutex);
    // Needs at least 9 bytes: data[0] is the report ID and the next eight are the command,
    // unscrambled first when the model is encoded.
    if (faultHits(Fault::FailWrite) || length < 9)
        return -1;
    uchar block[8];
    std::memcpy(block, data + 1, 8);
    if (m_model.encoded)
        Cipher::unscramble(block, m_secrecyCode);

    VirtualCommand received;
    received.block = QByteArray(reinterpret_cast<const char *>(block), 8);
    // A bad checksum is only recorded; the command still goes to the firmware.
    received.checksumOk = Cipher::checksum(block) == block[7];
    m_commands.append(received);

    QByteArray input;
    m_reply.clear();
    m_firmware->command(received.block, m_reply, input);
    // Padded or cut to eight bytes, so getFeature always has a full block.
    m_reply = m_reply.leftJustified(8, '\0', true);
    // The data phase goes out in input reports of reportLength bytes, the last one zero-padded;
    // e.g. 128 bytes at 64 give two reports, and 100 give 64 plus 36 padded to 64. qMax keeps a
    // zero length from looping forever.
    const int chunk = qMax(1, m_model.reportLength);
    for (int offset = 0; offset < input.size(); offset += chunk)
        deliver(false, input.mid(offset, chunk).leftJustified(chunk, '\0'));
    return length;
}

int VirtualMouse::getFeature(uchar *data, int length)
{
    QMutexLocker lock(&m_mutex);
    if (length < 9)
        return -1;
    // Before any command has been sent, an all-zero block is read.
    QByteArray reply = m_reply.isEmpty() ? QByteArray(8, '\0') : m_reply;
    if (m_model.encoded)
        Cipher::scramble(reinterpret_cast<uchar *>(reply.data()), m_secrecyCode);
    if (faultHits(Fault::Corrupt))
        reply = invert(reply);
    // A short read copies 4 of the 8 bytes and returns 5, the report ID included.
    const int delivered = faultHits(Fault::ShortRead) ? 4 : 8;
    std::memcpy(data + 1, reply.constData(), size_t(delivered));
    return delivered + 1;
}

int VirtualMouse::writeOutput(const uchar *data, int length)
{
    QMutexLocker lock(&m_mutex);
    if (faultHits(Fault::FailWrite) || length < 1)
        return -1;
    // The report ID is dropped. The rest counts as data for the last command received, whatever it
    // was: it is recorded with that command and passed to the firmware, which keeps it only if
    // that command awaits data. Writes before any command are accepted and discarded.
    const QByteArray payload(reinterpret_cast<const char *>(data + 1), length - 1);
    if (!m_commands.isEmpty()) {
        VirtualCommand &last = m_commands.last();
        last.data += payload;
        m_firmware->data(last.block, payload);
    }
    return length;
}

int VirtualMouse::readInput(OpenFile &file, uchar *data, int length, int timeoutMs)
{
    QMutexLocker lock(&m_mutex);
    // Timeout 0 is a poll. In real time, the call waits on m_arrived until this file has a report
    // or the mouse is unplugged. Under a simulated clock it releases the lock, sleeps the whole
    // timeout once (0 for a blocking read), and then looks again.
    if (!hasAnswer(file)) {
        if (timeoutMs == 0)
            return 0;
        if (Clock::instance().isRealTime()) {
            // Reports for other files wake the wait too; only this file's report or an unplug ends it.
            const auto ready = [this, &file] { return !m_plugged || hasAnswer(file); };
            if (timeoutMs < 0)
                m_arrived.wait(m_mutex, ready);
            else
                m_arrived.wait_for(m_mutex, std::chrono::milliseconds(timeoutMs), ready);
        } else {
            lock.unlock();
            Clock::instance().sleepMs(timeoutMs < 0 ? 0 : timeoutMs);
            lock.relock();
        }
        // An unplug during the wait gives -1; still nothing gives 0, a time-out.
        if (!m_plugged)
            return -1;
        if (!hasAnswer(file))
            return 0;
    }
    return takeFirst(file, data, length);
}

int VirtualMouse::takeInput(OpenFile &file, uchar *data, int length)
{
    QMutexLocker lock(&m_mutex);
    // Unlike readInput, a file from an older generation fails here even after a replug.
    if (!m_plugged || m_plugGeneration != file.generation)
        return -1;
    if (!hasAnswer(file)) {
        // Checked and drained under one lock: a report queued after this raises the signal again.
        file.ready.drain();
        return 0;
    }
    return takeFirst(file, data, length);
}

// Caller holds m_mutex. NoAnswer discards the command replies queued so far; Late keeps them but
// reports none while it hits. Event files are affected by neither.
bool VirtualMouse::hasAnswer(OpenFile &file)
{
    if (!file.event && faultHits(Fault::NoAnswer))
        file.queue.clear();
    // A late report stays queued for whoever reads this file next.
    const bool answers = file.event || !faultHits(Fault::Late);
    return answers && !file.queue.isEmpty();
}

int VirtualMouse::takeFirst(OpenFile &file, uchar *data, int length)
{
    // Caller has checked that the queue is not empty. On command files ShortRead halves the report
    // and Corrupt flips its bits; a report longer than the buffer is cut to length, and the rest
    // is lost.
    QByteArray report = file.queue.takeFirst();
    if (!file.event && faultHits(Fault::ShortRead))
        report.truncate(report.size() / 2);
    if (!file.event && faultHits(Fault::Corrupt))
        report = invert(report);
    const int n = qMin(length, int(report.size()));
    std::memcpy(data, report.constData(), size_t(n));
    return n;
}

// Copies the model's ids, usages, report length and cipher settings into a device-table entry,
// with type fixed at 1.
DeviceDescriptor VirtualMouseModel::descriptor() const
{
    DeviceDescriptor entry;
    entry.type = 1;
    entry.vid = vid;
    entry.pid = pid;
    entry.usagePage = usagePage;
    entry.usage = usage;
    entry.usagePage2 = usagePage2;
    entry.usage2 = usage2;
    entry.reportLength = reportLength;
    entry.isEncode = encoded;
    entry.sCode = sCode;
    return entry;
}
