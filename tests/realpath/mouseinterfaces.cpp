// SPDX-License-Identifier: GPL-3.0-or-later
#include "mouseinterfaces.h"

#include "cipher.h"
#include "hidrawnode.h"
#include "reportdescriptor.h"
#include "virtualfirmware.h"

#include <cstring>

namespace {
constexpr int kBlockSize = 8;
constexpr int kFeatureSize = kBlockSize + 1;  // with the report ID, which this mouse leaves 0
constexpr int kStageReportSize = 4;
} // namespace

CommandInterface::CommandInterface(const DeviceDescriptor &entry, const QString &family)
    : m_entry(entry)
    , m_firmware(FamilyFirmware::forFamily(family))
{
    if (entry.sCode.size() == 6) {
        for (int i = 0; i < 6; ++i)
            m_secrecyCode[i + 1] = uchar(entry.sCode.at(i).toLatin1());
    }
}

CommandInterface::~CommandInterface() = default;

QStringList CommandInterface::memory() const
{
    return m_firmware->memory().describe(m_firmware->family());
}

QByteArray CommandInterface::reportDescriptor() const
{
    return ::reportDescriptor({m_entry.usagePage, m_entry.usage, kBlockSize, m_entry.reportLength, m_entry.reportLength});
}

bool CommandInterface::setFeature(const QByteArray &report)
{
    // Accepts only a report ID of 0 followed by at least one whole 8-byte block; anything else
    // fails the transfer.
    if (report.size() < kFeatureSize || report.at(0) != 0)
        return false;
    uchar block[kBlockSize];
    std::memcpy(block, report.constData() + 1, kBlockSize);
    // Unscrambles first, so that m_lastBlock and the firmware see the plain block.
    if (m_entry.isEncode)
        Cipher::unscramble(block, m_secrecyCode);
    m_lastBlock = QByteArray(reinterpret_cast<const char *>(block), kBlockSize);
    QByteArray input;
    m_reply.clear();
    m_firmware->command(m_lastBlock, m_reply, input);
    // Pads or truncates the reply to exactly 8 bytes.
    m_reply = m_reply.leftJustified(kBlockSize, '\0', true);
    // Splits the firmware's input into reportLength-sized input reports, padding the last one with
    // zeros; for example, 128 bytes at reportLength 32 gives four reports. qMax keeps a zero
    // length from looping forever, and delivery stops once the node is unset.
    const int chunk = qMax(1, m_entry.reportLength);
    for (int offset = 0; offset < input.size() && m_node; offset += chunk)
        m_node->deliver(input.mid(offset, chunk).leftJustified(chunk, '\0'));
    return true;
}

QByteArray CommandInterface::getFeature(const QByteArray &request)
{
    if (request.size() < kFeatureSize || request.at(0) != 0)
        return {};
    // Before any command, a read returns 8 zero bytes.
    QByteArray reply = m_reply.isEmpty() ? QByteArray(kBlockSize, '\0') : m_reply;
    if (m_entry.isEncode)
        Cipher::scramble(reinterpret_cast<uchar *>(reply.data()), m_secrecyCode);
    return char(0) + reply;
}

bool CommandInterface::output(const QByteArray &report)
{
    if (report.isEmpty() || report.at(0) != 0)
        return false;
    // Data of an output report goes to the firmware together with the last command block. Without
    // an earlier command it is dropped, yet the transfer still succeeds.
    if (!m_lastBlock.isEmpty())
        m_firmware->data(m_lastBlock, report.mid(1));
    return true;
}

EventInterface::EventInterface(const DeviceDescriptor &entry)
    : m_entry(entry)
{
}

int EventInterface::pressStage(int stage)
{
    // Returns how many open files got the report, or 0 while unplugged.
    return m_node ? m_node->deliver(QByteArray::fromRawData("\x06\x07\x00", 3) + char(stage)) : 0;
}

QByteArray EventInterface::reportDescriptor() const
{
    return ::reportDescriptor({m_entry.usagePage2, m_entry.usage2, 0, kStageReportSize, 0});
}
