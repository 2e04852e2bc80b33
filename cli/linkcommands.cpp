// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommand.h"
#include "clicontext.h"
#include "consoleview.h"

#include "hid_thread.h"
#include "profileimages.h"
#include "protocoldriver.h"
#include "virtualmouse.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

using Place = CommandParam::Place;

QStringList allCommandNames()
{
    QStringList names;
    // Names come from every family's table, not only the connected mouse's, so this list needs no
    // device.
    for (const CommandTable *table : ProtocolDriver::allCommands())
        names << table->names();
    return names;
}

const CommandRow *anyCommand(const QString &name)
{
    // The first table holding the name wins. The row is not checked here against the connected
    // mouse's family.
    for (const CommandTable *table : ProtocolDriver::allCommands()) {
        if (const CommandRow *row = table->find(name))
            return row;
    }
    return nullptr;
}

QString argumentsOf(const CommandRow &row)
{
    const QString usage = row.usage();
    // A row without usage text is described as "no arguments", so error messages still read whole.
    return usage.isEmpty() ? QStringLiteral("no arguments") : usage;
}

QString hexOf(const QByteArray &bytes)
{
    // Bytes are written upper-case and space-separated: {0x0a, 0xff} gives "0A FF".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// One row of a family's table with its values taken from the command line: a byte parameter as a
// byte, a buffer as hexadecimal bytes (the rest 0), an out value that is also sent as an optional
// start value. Reading rows print their out values and buffers afterwards.
class RowCall
{
public:
    // Arguments are taken left to right in parameter order. An out parameter with blockByte 0
    // never takes one. An out parameter with a non-zero blockByte takes one only if any remain. A
    // buffer takes hexadecimal bytes, a byte parameter one byte, and both are required. Leftover
    // arguments are an error.
    bool prepare(const CommandRow &row, const QStringList &args, QString *why)
    {
        m_row = &row;
        m_args = CommandArgs(int(row.params.size()));
        int next = 0;
        for (size_t i = 0; i < row.params.size(); ++i) {
            const CommandParam &param = row.params[i];
            const QString name = QString::fromLatin1(param.name);
            if (param.isOut() && (param.blockByte == 0 || next >= args.size()))
                continue;
            if (param.isBuffer()) {
                QByteArray given;
                if (next >= args.size() || !CliArgs::hexBlock(args.at(next), &given) || given.isEmpty()
                    || given.size() > param.size) {
                    *why = QStringLiteral("%1 takes %2 as 1 to %3 hexadecimal bytes (the rest are 0)")
                               .arg(rowName(), name)
                               .arg(param.size);
                    return false;
                }
                // Short buffers are padded with zeros to param.size. For example, two bytes given
                // for a size of 4 end as those two bytes followed by 00 00.
                m_args[int(i)] = given + QByteArray(param.size - given.size(), '\0');
                ++next;
                continue;
            }
            uchar value = 0;
            if (next >= args.size()) {
                *why = QStringLiteral("%1 needs %2").arg(rowName(), argumentsOf(row));
                return false;
            }
            if (!CliArgs::byteValue(args.at(next), &value)) {
                *why = QStringLiteral("%1: '%2' is not a byte (decimal or 0x-hex)").arg(name, args.at(next));
                return false;
            }
            m_args[int(i)] = byteArg(value);
            ++next;
        }
        // Every argument must have been consumed by a parameter.
        if (next < args.size()) {
            *why = QStringLiteral("%1 takes %2").arg(rowName(), argumentsOf(row));
            return false;
        }
        return true;
    }

    // results() and resultsJson() read m_args afterwards, so they show whatever the run left in
    // it.
    SendResult run(ProtocolDriver &driver) { return driver.runRow(rowName(), m_args); }

    // The values a reading row brought back: {"values": {name: number}, "buffers": {name: hex}}.
    QJsonObject resultsJson() const
    {
        QJsonObject values;
        QJsonObject buffers;
        // Rows that do not read give empty objects. prepare() must have run first, since m_row is
        // used without a check.
        for (size_t i = 0; m_row->reads() && i < m_row->params.size(); ++i) {
            const CommandParam &param = m_row->params[i];
            const QString name = QString::fromLatin1(param.name);
            if (param.place == Place::ReadData)
                buffers.insert(name, hexOf(m_args.at(int(i))));
            else if (param.place == Place::Reply)
                values.insert(name, int(uchar(m_args.at(int(i)).at(0))));
        }
        return {{QStringLiteral("slot"), rowName()}, {QStringLiteral("values"), values}, {QStringLiteral("buffers"), buffers}};
    }

    // The same, one "name value" line each.
    QStringList results() const
    {
        QStringList lines;
        for (size_t i = 0; m_row->reads() && i < m_row->params.size(); ++i) {
            const CommandParam &param = m_row->params[i];
            const QString name = QString::fromLatin1(param.name);
            const QByteArray &value = m_args.at(int(i));
            if (param.place == Place::ReadData)
                lines << name + QLatin1Char(' ') + hexOf(value);
            else if (param.place == Place::Reply)
                lines << QStringLiteral("%1 0x%2").arg(name, hexOf(value));
        }
        return lines;
    }

    QString rowName() const { return QString::fromLatin1(m_row->name); }

private:
    const CommandRow *m_row = nullptr;
    CommandArgs m_args;
};

// The rows of the mouse's family, one "name usage" line each.
int listCommands(CliContext &cx, const CommandTable &table)
{
    if (cx.json) {
        QJsonArray rows;
        // The code is written as a decimal number in JSON.
        for (const CommandRow *row : table.rows)
            rows << QJsonObject{{QStringLiteral("slot"), QLatin1String(row->name)},
                                {QStringLiteral("code"), int(row->code)},
                                {QStringLiteral("arguments"), row->usage()}};
        return cx.printJson({{QStringLiteral("family"), QLatin1String(table.family)}, {QStringLiteral("commands"), rows}});
    }
    for (const CommandRow *row : table.rows)
        cx.out << (QLatin1String(row->name) + QLatin1Char(' ') + row->usage()).trimmed() << Qt::endl;
    return 0;
}

int callSlot(CliContext &cx, const QStringList &arguments)
{
    QStringList args = arguments;
    // --list counts only as the sole argument. It needs check() because the listed table is the
    // connected mouse's family.
    if (args == QStringList{QStringLiteral("--list")}) {
        if (!cx.check())
            return 1;
        return listCommands(cx, ProtocolDriver::commandsOf(cx.hid.deviceCaps().family()));
    }
    // --mouse is recognised only in first position; anywhere else it is handed to the row as an
    // argument.
    const bool showMouse = !args.isEmpty() && args.first() == QLatin1String("--mouse");
    if (showMouse)
        args.removeFirst();
    if (args.isEmpty())
        return cx.fail(QStringLiteral("call needs a command slot: %1").arg(allCommandNames().join(QLatin1Char(' '))));
    // The slot and its arguments are validated before connecting, so a typo fails without touching
    // the device.
    const CommandRow *row = anyCommand(args.first());
    if (!row)
        return cx.fail(QStringLiteral("no command slot '%1'; one of: %2")
                           .arg(args.first(), allCommandNames().join(QLatin1Char(' '))));
    if (showMouse && !cx.setup.virtualMouse())
        return cx.fail(QStringLiteral("--mouse shows the emulated mouse; use it with --emulate"));
    RowCall call;
    QString why;
    if (!call.prepare(*row, args.mid(1), &why))
        return cx.fail(why);
    if (!cx.connect())
        return 1;

    // The view is attached only for the run and detached before it and the driver go out of scope.
    const std::unique_ptr<ConsoleView> view = std::make_unique<ConsoleView>(cx.out);
    ProfileImages images;
    // Each call gets a new driver over the link with local, empty profile images.
    const std::unique_ptr<ProtocolDriver> driver = ProtocolDriver::create(cx.hid.deviceCaps(), cx.hid, images);
    cx.hid.setView(view.get());
    const SendResult sent = call.run(*driver);
    cx.hid.setView(nullptr);
    if (!sent.ok())
        return cx.failed(sent.failure());
    if (cx.json) {
        QJsonObject document = call.resultsJson();
        if (showMouse)
            document.insert(QStringLiteral("mouse"), QJsonArray::fromStringList(cx.setup.virtualMouse()->describeMemory()));
        return cx.printJson(document);
    }
    for (const QString &line : call.results())
        cx.out << line << Qt::endl;
    if (showMouse) {
        for (const QString &line : cx.setup.virtualMouse()->describeMemory())
            cx.out << "mouse: " << line << Qt::endl;
    }
    return 0;
}

// Each line of standard input is a stage the emulated mouse's DPI button switched to; the end of
// input unplugs it, after the listener has shown what was pressed.
void pressStages(VirtualMouse *mouse, const ConsoleView *view)
{
    QTextStream in(stdin);
    QString line;
    int pressed = 0;
    // Blank lines are skipped. A line that is not a byte is reported on stderr and not counted as
    // pressed.
    while (in.readLineInto(&line)) {
        uchar stage = 0;
        if (line.trimmed().isEmpty())
            continue;
        if (!CliArgs::byteValue(line.trimmed(), &stage)) {
            std::fprintf(stderr, "ospractl: '%s' is not a stage (0-255)\n", qPrintable(line.trimmed()));
            continue;
        }
        mouse->raiseStageChange(stage);
        ++pressed;
    }
    // Polling every 10 ms for up to 2000 ms lets the listener print a line for every raised stage
    // before the unplug ends the event loop. stagesShown is atomic because the view's count is
    // read here on another thread.
    const QDeadlineTimer deadline(2000);
    while (view->stagesShown() < pressed && !deadline.hasExpired())
        QThread::msleep(10);
    mouse->unplug();
}

int listen(CliContext &cx, const QStringList &args)
{
    if (!args.isEmpty())
        return cx.fail(QStringLiteral("listen takes no arguments"));
    // Listening is no operation: the listener's own commands take the mouse one at a time.
    if (!cx.check())
        return 1;
    // A stage change can be heard only through an event interface, so an entry without one is
    // refused before starting the listener.
    if (cx.scan.devices.at(cx.scan.selected).eventPath.isEmpty())
        return cx.failed(QStringLiteral("the mouse shows no event interface; stage changes cannot be heard"));

    const std::unique_ptr<ConsoleView> view = std::make_unique<ConsoleView>(cx.out);
    cx.hid.setView(view.get());
    // The family's stageReports tell the listener which event reports are stage changes.
    const KeyOptionBit &stageReports = ProtocolDriver::commandsOf(cx.hid.deviceCaps().family()).stageReports;
    if (cx.hid.startListener(cx.scan.selected, stageReports) != Hid_Thread::ListenerStart::Started) {
        // The view is detached on failure, since it is destroyed when this function returns.
        cx.hid.setView(nullptr);
        return cx.failed(QStringLiteral("the mouse's event interface cannot be opened: %1").arg(cx.io->lastError()));
    }
    // Stages pressed from here on reach the interface the listener has open.
    std::unique_ptr<QThread> buttons;
    if (cx.setup.virtualMouse()) {
        // The button thread exists only with an emulated mouse, and starts after the listener.
        buttons.reset(QThread::create(pressStages, cx.setup.virtualMouse(), view.get()));
        buttons->start();
    }
    // The loop runs until quit, which ConsoleView calls when the device is removed.
    QCoreApplication::exec();
    // The listener is stopped and joined before the view is detached, and the button thread is
    // joined last. Both may use the view until they end.
    cx.hid.stopListener();
    cx.hid.waitForListener();
    cx.hid.setView(nullptr);
    if (buttons)
        buttons->wait();
    // On the emulated mouse the end of input is the end of the session, not a lost device.
    return view->removed() && !cx.setup.virtualMouse() ? 1 : 0;
}

} // namespace

// These rows are the link group of allCommands().
QList<CliCommand> linkCommands()
{
    return {
        {QStringLiteral("call"), QStringLiteral("[--mouse] SLOT [ARGS...] | --list"),
         QStringLiteral("one command of the mouse's family by name (hid553_... / hid560_...); reading commands print "
                        "what they read; --list names the family's commands"),
         callSlot},
        {QStringLiteral("listen"), QString(),
         QStringLiteral("one line per DPI stage change until interrupted"), listen},
    };
}
