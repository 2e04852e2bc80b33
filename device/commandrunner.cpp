// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandrunner.h"

#include "hid_thread.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCommand)

namespace {
// Profiles are numbered 1 ... kProfiles in block byte 1.
constexpr uchar kProfiles = 4;
// Reply byte n (1 ... 4) of a parameter is reply[n - 1].
constexpr int kReplyBytes = 4;

using Place = CommandParam::Place;

// Without a short rule (shortParam below 0) the full dataLength applies. An empty value also keeps
// the full length, because only a first byte can match shortValue.
int dataLengthOf(const CommandRow &row, const CommandArgs &args)
{
    if (row.shortParam < 0)
        return row.dataLength;
    const QByteArray value = args.value(row.shortParam);
    if (!value.isEmpty() && uchar(value.at(0)) == row.shortValue)
        return row.shortLength;
    return row.dataLength;
}

// blockByte is 1-based, and bytes that would pass byte 6 are dropped: blockByte 5 with 3 bytes
// fills params[4] and params[5] and stops.
void put(std::array<uchar, 6> &params, int blockByte, const QByteArray &bytes)
{
    for (int i = 0; i < bytes.size() && blockByte + i <= int(params.size()); ++i)
        params[size_t(blockByte - 1 + i)] = uchar(bytes.at(i));
}
} // namespace

// Checks the count first, then each value's size: an in value needs 1 ... size bytes and an out
// value 0 ... size. The first misfit sets *why and ends the check.
bool CommandRunner::fits(const CommandRow &row, const CommandArgs &args, QString *why)
{
    if (args.size() != int(row.params.size())) {
        *why = QStringLiteral("%1 takes %2 values, not %3").arg(QLatin1String(row.name)).arg(row.params.size()).arg(args.size());
        return false;
    }
    for (size_t i = 0; i < row.params.size(); ++i) {
        const CommandParam &param = row.params[i];
        const QByteArray &value = args.at(int(i));
        // An out value may be left empty; a buffer may be shorter than its parameter, the rest is 0.
        const int least = param.isOut() ? 0 : 1;
        if (value.size() < least || value.size() > param.size) {
            *why = QStringLiteral("%1: %2 takes 1 to %3 bytes, not %4")
                       .arg(QLatin1String(row.name), QLatin1String(param.name))
                       .arg(param.size)
                       .arg(value.size());
            return false;
        }
    }
    return true;
}

// Fills the block in a fixed order: fixed bytes, then the profile in byte 1, then the length byte,
// then the parameters. A later step overwrites an earlier one at the same byte.
DeviceCommand CommandRunner::frame(const CommandRow &row, const CommandArgs &args, uchar profile)
{
    std::array<uchar, 6> params{};
    for (const auto &[blockByte, value] : row.fixedBytes)
        params[size_t(blockByte - 1)] = value;
    if (row.eachProfile)
        params[0] = profile;
    // Computed before the parameter loop because the data phase and the length byte both depend on
    // it.
    const int length = dataLengthOf(row, args);
    if (row.lengthByte > 0)
        params[size_t(row.lengthByte - 1)] = uchar(length);

    QByteArray data;
    for (size_t i = 0; i < row.params.size(); ++i) {
        const CommandParam &param = row.params[i];
        const QByteArray &value = args.at(int(i));
        if (param.place == Place::Data)
            data = value.left(length) + QByteArray(qMax(0, length - int(value.size())), '\0');
        else if (param.blockByte > 0)
            put(params, param.blockByte, value);
    }

    // A query carries the read length, a quick command carries no data phase, and every other row
    // sends data.
    DeviceCommand command = row.reads() ? DeviceCommand::query(row.code, params, length)
                            : row.transfer == DeviceCommand::Transfer::Quick ? DeviceCommand::quick(row.code, params)
                                                                             : DeviceCommand::send(row.code, params, data);
    if (row.failure)
        command.failingAs(QLatin1String(row.failure));
    return command;
}

// Nothing is sent unless fits passes. Over the profiles, a failure stops before the later
// profiles, but the earlier ones have already taken the command. A recoil mouse gets profile 1
// only.
bool CommandRunner::run(const CommandRow &row, CommandArgs &args)
{
    QString why;
    if (!fits(row, args, &why)) {
        qCWarning(lcCommand).noquote() << why << "- nothing sent";
        return false;
    }
    if (!row.eachProfile)
        return runOnce(row, args, 0);
    for (uchar profile = 1; profile <= kProfiles; ++profile) {
        if (!runOnce(row, args, profile)) {
            qCDebug(lcCommand) << "profile" << profile << "did not take command" << Qt::hex << row.code
                               << "- the later profiles are not sent";
            return false;
        }
        if (m_hid.deviceCaps().isGun)
            break;
    }
    return true;
}

// args is written only after issue succeeds, so a failed query leaves it as it was.
bool CommandRunner::runOnce(const CommandRow &row, CommandArgs &args, uchar profile)
{
    const DeviceCommand command = frame(row, args, profile);
    if (!row.reads())
        return m_hid.issue(command);
    uchar reply[kReplyBytes] = {};
    // Sized from the framed command, so a short-data row reads only the shorter phase.
    QByteArray readBack(command.readLength, '\0');
    if (!m_hid.issue(command, reply, reinterpret_cast<uchar *>(readBack.data())))
        return false;
    for (size_t i = 0; i < row.params.size(); ++i) {
        const CommandParam &param = row.params[i];
        if (param.place == Place::Reply)
            args[int(i)] = byteArg(reply[param.replyByte - 1]);
        else if (param.place == Place::ReadData)
            args[int(i)] = readBack.left(param.size);
    }
    return true;
}
