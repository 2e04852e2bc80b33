// SPDX-License-Identifier: GPL-3.0-or-later
#include "hid_thread.h"

#include "devicecommand.h"
#include "deviceview.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCommand, "ospra.command")

bool Hid_Thread::issue(const DeviceCommand &command, uchar *replyBytes, uchar *readBack)
{
    // endOperation runs even after a refusal, because beginOperation locks the link mutex and
    // counts the depth in either case.
    const bool held = beginOperation();
    const bool done = held && transfer(command, replyBytes, readBack);
    endOperation();
    if (!held)
        qCDebug(lcCommand).noquote() << command.failure;
    return done;
}

bool Hid_Thread::transfer(const DeviceCommand &command, uchar *replyBytes, uchar *readBack)
{
    if (!waitHidFree()) {
        qCDebug(lcCommand).noquote() << command.failure;
        return false;
    }
    const std::array<uchar, 8> block = command.block();
    // Byte 0 is report ID 0, and bytes 1 to 8 carry the eight-byte command block.
    m_commandReport[0] = 0x00;
    std::copy(block.begin(), block.end(), m_commandReport + 1);

    if (command.transfer != DeviceCommand::Transfer::Query) {
        std::copy(command.data.cbegin(), command.data.cend(), m_dataArea);
        const bool settle = command.transfer == DeviceCommand::Transfer::Settle;
        const bool sent = sendReport(int(command.data.size()), settle);
        // A command without settling still waits 8 ms after its last transfer before the next
        // command may start.
        if (!settle)
            waitAfterTransfer(kQuickCommandGapMs);
        return sent;
    }

    m_replyReport[0] = 0x00;
    if (!queryReport(command.readLength))
        return false;
    if (replyBytes)
        std::copy(m_replyReport + 2, m_replyReport + 6, replyBytes);
    if (readBack)
        std::copy(m_dataArea, m_dataArea + command.readLength, readBack);
    return true;
}
