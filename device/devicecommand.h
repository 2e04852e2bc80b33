// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// One device command as data: the code and parameters of its 8-byte block, the block that follows
// it or the bytes read after it, how it travels, and the debug line written when the link stays busy.
struct DeviceCommand
{
    enum class Transfer {
        Settle,  // send, with the settle wait after the command and after the data phase
        Quick,   // send without settle wait, then a short gap before the next command
        Query,   // send, then read the reply (and readLength data bytes)
    };

    uchar code = 0;
    std::array<uchar, 6> params{};
    Transfer transfer = Transfer::Settle;
    QByteArray data;
    int readLength = 0;
    QString failure;

    static DeviceCommand send(uchar code, std::array<uchar, 6> params = {}, const QByteArray &data = {});
    static DeviceCommand quick(uchar code, std::array<uchar, 6> params = {});
    static DeviceCommand query(uchar code, std::array<uchar, 6> params = {}, int readLength = 0);
    // Most commands log "cmd Failed " and their code in two hex digits; a few log their own text.
    DeviceCommand &failingAs(const QString &line);

    // Code, parameters and checksum.
    std::array<uchar, 8> block() const;
};

// A caller-owned buffer of n bytes as a data block.
QByteArray dataBlock(const uchar *buffer, int n);
