// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicecommand.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

// One parameter of a command row, in the order its callers pass it.
struct CommandParam
{
    enum class Place {
        Block,     // bytes of the command block, from blockByte on
        Data,      // a buffer that is the data phase sent after the block
        Reply,     // an out byte, reply byte replyByte; also sent at blockByte when that is set
        ReadData,  // a buffer filled from the data phase read after the reply
    };

    const char *name = "";
    Place place = Place::Block;
    int size = 1;
    int blockByte = 0;  // 1 ... 6; 0 for none
    int replyByte = 0;  // 1 ... 4

    static CommandParam byte(const char *name, int blockByte) { return {name, Place::Block, 1, blockByte, 0}; }
    static CommandParam bytes(const char *name, int size, int blockByte) { return {name, Place::Block, size, blockByte, 0}; }
    static CommandParam data(const char *name, int size) { return {name, Place::Data, size, 0, 0}; }
    static CommandParam reply(const char *name, int replyByte, int blockByte = 0)
    {
        return {name, Place::Reply, 1, blockByte, replyByte};
    }
    static CommandParam readData(const char *name, int size) { return {name, Place::ReadData, size, 0, 0}; }

    bool isOut() const { return place == Place::Reply || place == Place::ReadData; }
    // A buffer is passed as bytes of hexadecimal; any other parameter is one byte.
    bool isBuffer() const { return size > 1; }
};

// One command of a family as data: its documented name, code, parameters and the bytes it always
// carries, its data phase and how it travels. CommandRunner frames it for the link.
struct CommandRow
{
    const char *name = "";
    uchar code = 0;
    DeviceCommand::Transfer transfer = DeviceCommand::Transfer::Settle;
    std::vector<CommandParam> params;
    std::vector<std::pair<int, uchar>> fixedBytes;  // block byte, value
    int dataLength = 0;                             // bytes sent or read after the block
    int lengthByte = 0;                             // the block byte that names the data length; 0 for none
    // When parameter shortParam holds shortValue, the data phase is shortLength bytes instead.
    int shortParam = -1;
    uchar shortValue = 0;
    int shortLength = 0;
    // Sent once for each profile 1 ... 4 with the profile in block byte 1, or for profile 1
    // alone on a mouse with the recoil functions, which keeps the value there only.
    bool eachProfile = false;
    const char *failure = nullptr;  // the busy line when it is not "cmd Failed <code>"

    static CommandRow send(const char *name, uchar code, std::vector<CommandParam> params)
    {
        return make(name, code, DeviceCommand::Transfer::Settle, std::move(params));
    }
    static CommandRow quick(const char *name, uchar code, std::vector<CommandParam> params)
    {
        return make(name, code, DeviceCommand::Transfer::Quick, std::move(params));
    }
    static CommandRow query(const char *name, uchar code, std::vector<CommandParam> params)
    {
        return make(name, code, DeviceCommand::Transfer::Query, std::move(params));
    }
    CommandRow withFixedByte(int blockByte, uchar value) const;
    // A data phase of length bytes, named in block byte lengthByte when that is not 0.
    CommandRow withData(int length, int lengthByteAt = 0) const;
    CommandRow withShortData(int param, uchar value, int length) const;
    CommandRow toEachProfile() const;
    CommandRow failingAs(const char *line) const;

    // A query: the reply, and any data phase, come from the mouse.
    bool reads() const { return transfer == DeviceCommand::Transfer::Query; }
    // "RATE", "SRC64 INDEXADDONE", "[BYTE1]" for an out value whose start value may be given; empty
    // for a row that takes no arguments.
    QString usage() const;

private:
    static CommandRow make(const char *name, uchar code, DeviceCommand::Transfer transfer,
                           std::vector<CommandParam> params);
};

// The values of one command, one per parameter in the row's order: a byte as one byte, a buffer as
// its bytes. Out values are filled in when the command succeeded.
using CommandArgs = QList<QByteArray>;

inline QByteArray byteArg(uchar value)
{
    return QByteArray(1, char(value));
}

// How the listener makes the mouse report stage changes: read the key options with read, set bit
// in option byte (0-based), write them all back with write.
struct KeyOptionBit
{
    const CommandRow *read = nullptr;
    const CommandRow *write = nullptr;
    int byte = 0;
    uchar bit = 0;
};

// A family's commands, named by the family.
struct CommandTable
{
    const char *family = "";
    std::vector<const CommandRow *> rows;
    KeyOptionBit stageReports;

    const CommandRow *find(const QString &name) const;
    QStringList names() const;
};
