// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommand.h"
#include "clicontext.h"

#include "cipher.h"
#include "hid_thread.h"

#include <QJsonArray>
#include <QMetaProperty>

namespace {

QString hex4(int value)
{
    // The value is written as lower-case hexadecimal, zero-padded to four digits: 0x46d gives
    // "046d". A wider value is not cut.
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString stateName(EntryCheck::State state)
{
    switch (state) {
    case EntryCheck::State::NotFound:
        return QStringLiteral("not found");
    case EntryCheck::State::Usable:
        return QStringLiteral("usable");
    case EntryCheck::State::Denied:
        return QStringLiteral("permission denied");
    case EntryCheck::State::Failed:
        return QStringLiteral("not usable");
    case EntryCheck::State::Invalid:
        return QStringLiteral("invalid entry");
    }
    // Each enumerator returns above; this only covers a value outside the enum.
    return QString();
}

// Why a found entry other than the selected one is not in use.
QString passedOver(const DeviceScan &scan, int index)
{
    // index must be valid in scan.checks.
    const EntryCheck &check = scan.checks.at(index);
    // A usable entry that was not selected means the selection went to an earlier one.
    if (check.state == EntryCheck::State::Usable)
        return QStringLiteral("an earlier entry is in use");
    // Any other state gives its name with the detail, for example "permission denied (...)".
    return QStringLiteral("%1 (%2)").arg(stateName(check.state), check.detail);
}

// The selected mouse's caps under the names the pages read them by.
QJsonObject capsJson(const DeviceCaps &caps)
{
    QJsonObject object;
    const QMetaObject &meta = DeviceCaps::staticMetaObject;
    // Starting at propertyOffset() takes only the properties DeviceCaps declares itself, not those
    // of a base. Each value is read off the gadget and converted by QJsonValue::fromVariant.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        object.insert(QLatin1String(property.name()), QJsonValue::fromVariant(property.readOnGadget(&caps)));
    }
    return object;
}

void printDevicesJson(CliContext &cx, const DeviceScan &scan)
{
    QJsonArray devices;
    // scan.checks is read at the same index as scan.devices, so each check describes the entry of
    // that index.
    for (int i = 0; i < scan.devices.size(); ++i) {
        const DeviceDescriptor &d = scan.devices.at(i);
        devices.append(QJsonObject{
            {QStringLiteral("index"), i},
            {QStringLiteral("type"), d.type},
            {QStringLiteral("vid"), hex4(d.vid)},
            {QStringLiteral("pid"), hex4(d.pid)},
            {QStringLiteral("commandUsagePage"), hex4(d.usagePage)},
            {QStringLiteral("commandUsage"), hex4(d.usage)},
            {QStringLiteral("eventUsagePage"), hex4(d.usagePage2)},
            {QStringLiteral("eventUsage"), hex4(d.usage2)},
            {QStringLiteral("reportLength"), d.reportLength},
            {QStringLiteral("encoded"), d.isEncode},
            {QStringLiteral("found"), !d.commandPath.isEmpty()},
            {QStringLiteral("commandPath"), QString::fromLocal8Bit(d.commandPath)},
            {QStringLiteral("eventPath"), QString::fromLocal8Bit(d.eventPath)},
            {QStringLiteral("state"), stateName(scan.checks.at(i).state)},
            {QStringLiteral("why"), scan.checks.at(i).detail},
        });
    }
    // permissionDenied is reported only together with a selection, even if the scan flag is set
    // without one.
    QJsonObject document{{QStringLiteral("devices"), devices},
                         {QStringLiteral("selected"), scan.selected},
                         {QStringLiteral("permissionDenied"), scan.selected >= 0 && scan.permissionDenied}};
    // Caps come from the connected link, so they are added only when an entry is selected.
    if (scan.selected >= 0)
        document.insert(QStringLiteral("caps"), capsJson(cx.hid.deviceCaps()));
    cx.printJson(document);
}

int listDevices(CliContext &cx, const QStringList &args)
{
    if (!args.isEmpty())
        return cx.fail(QStringLiteral("devices takes no arguments"));
    // The table is listed either way; the status says whether a mouse can be used.
    const bool connected = cx.check();
    const DeviceScan &scan = cx.scan;
    // The status is 0 only when a mouse is connected and usable. A denied selection still gives 1
    // while its row is listed.
    const int status = connected && !scan.permissionDenied ? 0 : 1;
    if (cx.json) {
        printDevicesJson(cx, scan);
        return status;
    }
    // An empty table still gives a line, so the output is never blank.
    if (scan.devices.isEmpty())
        cx.out << "the device table is empty" << Qt::endl;
    for (int i = 0; i < scan.devices.size(); ++i) {
        const DeviceDescriptor &d = scan.devices.at(i);
        cx.out << QStringLiteral("[%1] type %2 %3:%4 command %5:%6 event %7:%8 report %9%10")
                      .arg(i)
                      .arg(d.type)
                      .arg(d.vid, 4, 16, QLatin1Char('0'))
                      .arg(d.pid, 4, 16, QLatin1Char('0'))
                      .arg(d.usagePage, 4, 16, QLatin1Char('0'))
                      .arg(d.usage, 4, 16, QLatin1Char('0'))
                      .arg(d.usagePage2, 4, 16, QLatin1Char('0'))
                      .arg(d.usage2, 4, 16, QLatin1Char('0'))
                      .arg(d.reportLength)
                      .arg(d.isEncode ? QStringLiteral(" encoded") : QString())
               << Qt::endl;
        const bool found = !d.commandPath.isEmpty();
        cx.out << "    " << (found ? "found" : "not found");
        if (found)
            cx.out << ", command " << d.commandPath;
        if (!d.eventPath.isEmpty())
            cx.out << ", event " << d.eventPath;
        if (i == scan.selected)
            cx.out << ", selected";
        cx.out << Qt::endl;
        // The first matching case wins. A denied selection gets the udev hint, then a failed
        // selection, then an invalid entry at any index, then a found entry that was passed over.
        if (i == scan.selected && scan.permissionDenied)
            cx.out << "    " << scan.checks.at(i).detail << Qt::endl
                   << "    install the udev rule (70-ospra.rules), then replug the mouse or run "
                      "'udevadm trigger --subsystem-match=hidraw --action=add'"
                   << Qt::endl;
        else if (i == scan.selected && scan.checks.at(i).state == EntryCheck::State::Failed)
            cx.out << "    not usable: " << scan.checks.at(i).detail << Qt::endl;
        else if (scan.checks.at(i).state == EntryCheck::State::Invalid)
            cx.out << "    " << scan.checks.at(i).detail << Qt::endl;
        else if (found && i != scan.selected)
            cx.out << "    passed over: " << passedOver(scan, i) << Qt::endl;
    }
    return status;
}

// block holds the command code and up to six parameters, the unused ones 0. readLength -1 means no
// --read was given.
struct RawRequest
{
    uchar block[7] = {};
    QByteArray data;
    int readLength = -1;
};

// The arguments are walked once, so --data and --read may stand anywhere among the bytes. For
// example, "10 02 --read 4" gives block {0x10, 0x02, 0, 0, 0, 0, 0} and readLength 4. A repeated
// option keeps its last value.
bool parseRaw(const QStringList &args, RawRequest *request, QString *why)
{
    int parameter = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--data") || arg == QLatin1String("--read")) {
            if (i + 1 >= args.size()) {
                *why = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            // Pre-increment consumes the value, so the loop's ++i moves past it.
            const QString value = args.at(++i);
            if (arg == QLatin1String("--data")) {
                if (!CliArgs::hexBlock(value, &request->data) || request->data.isEmpty()
                    || request->data.size() > Hid_Thread::kDataAreaSize) {
                    *why = QStringLiteral("--data takes 1 to %1 hexadecimal bytes").arg(Hid_Thread::kDataAreaSize);
                    return false;
                }
            } else {
                bool ok = false;
                request->readLength = value.toInt(&ok);
                if (!ok || request->readLength < 1 || request->readLength > Hid_Thread::kDataAreaSize) {
                    *why = QStringLiteral("--read takes a byte count from 1 to %1").arg(Hid_Thread::kDataAreaSize);
                    return false;
                }
            }
            continue;
        }
        // An eighth positional byte is refused with the count message; the first seven are checked
        // as hexadecimal.
        if (parameter >= 7 || !CliArgs::hexByte(arg, &request->block[parameter])) {
            *why = parameter >= 7 ? QStringLiteral("a command has a code and at most six parameters")
                                  : QStringLiteral("'%1' is not a hexadecimal byte").arg(arg);
            return false;
        }
        ++parameter;
    }
    // At least the code byte is required.
    if (parameter == 0) {
        *why = QStringLiteral("raw needs a command code");
        return false;
    }
    // A write sends data and a read asks for it; a request carries one or the other.
    if (!request->data.isEmpty() && request->readLength >= 0) {
        *why = QStringLiteral("--data and --read do not go together");
        return false;
    }
    return true;
}

int rawCommand(CliContext &cx, const QStringList &args)
{
    RawRequest request;
    QString why;
    if (!parseRaw(args, &request, &why))
        return cx.fail(why);
    // Arguments are checked before connecting, so a malformed request never reaches the device.
    if (!cx.connect())
        return 1;

    Hid_Thread &hid = cx.hid;
    // The shared report buffers are filled only once the link is free.
    if (!hid.waitHidFree())
        return cx.failed(QStringLiteral("the device link stays busy"));
    uchar *report = hid.commandReport();
    // Byte 0 is 0, bytes 1 to 7 are the block, and byte 8 is hidCS over the block. The checksum
    // must be computed after the block is copied in.
    report[0] = 0x00;
    std::copy(request.block, request.block + 7, report + 1);
    report[8] = hid.hidCS(report + 1);

    if (!request.data.isEmpty()) {
        // A data command is sent with its byte count and prints nothing on success.
        std::copy(request.data.cbegin(), request.data.cend(), hid.dataArea());
        if (!hid.sendReport(int(request.data.size()), true))
            return cx.failed(QStringLiteral("the command was not delivered"));
        return 0;
    }
    // When no --read was given, -1 becomes 0, so a plain command still queries and prints its
    // reply without data.
    const int readLength = qMax(0, request.readLength);
    hid.replyReport()[0] = 0x00;
    if (!hid.queryReport(readLength))
        return cx.failed(QStringLiteral("the command got no answer"));
    // The eight bytes after byte 0 of the reply are printed.
    cx.out << "reply " << CliArgs::hex(hid.replyReport() + 1, 8) << Qt::endl;
    if (readLength > 0)
        cx.out << "data " << CliArgs::hex(hid.dataArea(), readLength) << Qt::endl;
    return 0;
}

} // namespace

// These rows are the device group of allCommands().
QList<CliCommand> deviceCommands()
{
    return {
        {QStringLiteral("devices"), QString(),
         QStringLiteral("device table entries, found interfaces, the selection"), listDevices},
        {QStringLiteral("raw"), QStringLiteral("CODE [P1..P6] [--data HEX] [--read N]"),
         QStringLiteral("one framed command; prints the reply and any data read"), rawCommand},
    };
}
