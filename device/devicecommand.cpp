// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicecommand.h"

#include "cipher.h"

namespace {
// Every factory starts here, so each command gets the default failure line unless failingAs
// replaces it.
DeviceCommand make(uchar code, std::array<uchar, 6> params, DeviceCommand::Transfer transfer)
{
    DeviceCommand command;
    command.code = code;
    command.params = params;
    command.transfer = transfer;
    // The code is written in upper-case hex and padded on the left to two digits, so code 0x0A
    // gives "cmd Failed 0A" and 0x1F gives "cmd Failed 1F".
    command.failure = QStringLiteral("cmd Failed %1").arg(QString::number(code, 16).toUpper(), 2, QLatin1Char('0'));
    return command;
}
} // namespace

DeviceCommand DeviceCommand::send(uchar code, std::array<uchar, 6> params, const QByteArray &data)
{
    // A send with no data argument keeps data empty.
    DeviceCommand command = make(code, params, Transfer::Settle);
    command.data = data;
    return command;
}

DeviceCommand DeviceCommand::quick(uchar code, std::array<uchar, 6> params)
{
    return make(code, params, Transfer::Quick);
}

DeviceCommand DeviceCommand::query(uchar code, std::array<uchar, 6> params, int readLength)
{
    DeviceCommand command = make(code, params, Transfer::Query);
    command.readLength = readLength;
    return command;
}

// Returns the command itself, so it can be chained onto a factory, as in
// DeviceCommand::send(code).failingAs(text).
DeviceCommand &DeviceCommand::failingAs(const QString &line)
{
    failure = line;
    return *this;
}

std::array<uchar, 8> DeviceCommand::block() const
{
    std::array<uchar, 8> block{};
    block[0] = code;
    std::copy(params.begin(), params.end(), block.begin() + 1);
    // Byte 7 is still zero when the checksum is taken over the block; bytes 0 to 6 hold the code
    // and the six parameters.
    block[7] = Cipher::checksum(block.data());
    return block;
}

QByteArray dataBlock(const uchar *buffer, int n)
{
    // QByteArray copies the n bytes, so the buffer may go away once this returns.
    return QByteArray(reinterpret_cast<const char *>(buffer), n);
}
