// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandrow.h"

#include <QStringList>

CommandRow CommandRow::make(const char *name, uchar code, DeviceCommand::Transfer transfer,
                            std::vector<CommandParam> params)
{
    CommandRow row;
    row.name = name;
    row.code = code;
    row.transfer = transfer;
    row.params = std::move(params);
    return row;
}

// Each with... method changes a copy and returns it, so calls can be chained. A repeated block
// byte is kept twice, and frame writes fixedBytes in order, so the later value wins.
CommandRow CommandRow::withFixedByte(int blockByte, uchar value) const
{
    CommandRow row = *this;
    row.fixedBytes.emplace_back(blockByte, value);
    return row;
}

CommandRow CommandRow::withData(int length, int lengthByteAt) const
{
    CommandRow row = *this;
    row.dataLength = length;
    row.lengthByte = lengthByteAt;
    return row;
}

// param indexes params; frame compares only the first byte of that value with value.
CommandRow CommandRow::withShortData(int param, uchar value, int length) const
{
    CommandRow row = *this;
    row.shortParam = param;
    row.shortValue = value;
    row.shortLength = length;
    return row;
}

CommandRow CommandRow::toEachProfile() const
{
    CommandRow row = *this;
    row.eachProfile = true;
    return row;
}

CommandRow CommandRow::failingAs(const char *line) const
{
    CommandRow row = *this;
    row.failure = line;
    return row;
}

// Example: an in byte named rate gives "RATE", and a reply byte that is also sent, named byte1,
// gives "[BYTE1]". An out value with blockByte 0 is left out, and a row without parameters gives
// an empty string.
QString CommandRow::usage() const
{
    QStringList words;
    for (const CommandParam &param : params) {
        // Only an out value that is also sent may be given, as its start value.
        if (param.isOut() && param.blockByte == 0)
            continue;
        const QString word = QString::fromLatin1(param.name).toUpper();
        words << (param.isOut() ? QStringLiteral("[%1]").arg(word) : word);
    }
    return words.join(QLatin1Char(' '));
}

// Linear, case-sensitive search in table order: with duplicate names the first row wins. Returns
// nullptr when no row matches.
const CommandRow *CommandTable::find(const QString &name) const
{
    for (const CommandRow *row : rows) {
        if (QLatin1String(row->name) == name)
            return row;
    }
    return nullptr;
}

// Lists names in the same order that find searches.
QStringList CommandTable::names() const
{
    QStringList list;
    for (const CommandRow *row : rows)
        list << QString::fromLatin1(row->name);
    return list;
}
