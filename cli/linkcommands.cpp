// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommand.h"
#include "clicontext.h"
#include "consoleview.h"

#include "hid_thread.h"
#include "virtualmouse.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QMetaMethod>
#include <QThread>
#include <array>
#include <cstdio>
#include <memory>

namespace {

constexpr int kMaxParameters = 4;

bool isCommandSlot(const QMetaMethod &method)
{
    const QByteArray name = method.name();
    return method.methodType() == QMetaMethod::Slot && (name.startsWith("hid553_") || name.startsWith("hid560_"));
}

QStringList commandSlotNames()
{
    QStringList names;
    const QMetaObject &meta = Hid_Thread::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (isCommandSlot(meta.method(i)))
            names << QString::fromLatin1(meta.method(i).name());
    }
    return names;
}

QMetaMethod commandSlot(const QString &name)
{
    const QMetaObject &meta = Hid_Thread::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (isCommandSlot(method) && QLatin1String(method.name()) == name)
            return method;
    }
    return {};
}

// One command slot with its arguments taken from the command line, read from its own signature:
// uchar is a byte, uchar& an out byte (its start value may be given), uchar* a buffer whose size the
// parameter name carries (src3 ... src128). Reading commands (codes 0x80 and up) take no buffer
// from the command line and print their out values and buffers afterwards.
class SlotCall
{
public:
    bool prepare(const QMetaMethod &method, const QStringList &args, QString *why)
    {
        m_method = method;
        m_types = method.parameterTypes();
        m_names = method.parameterNames();
        bool ok = false;
        m_reads = QByteArray(method.name()).mid(7, 2).toUInt(&ok, 16) >= 0x80 && ok;
        if (m_types.size() > kMaxParameters) {
            *why = QStringLiteral("%1 has more parameters than ospractl can pass").arg(name());
            return false;
        }
        int next = 0;
        for (int i = 0; i < m_types.size(); ++i) {
            const QString param = QString::fromLatin1(m_names.at(i));
            if (isBuffer(i)) {
                const int size = param.mid(3).toInt();
                m_buffers[i] = QByteArray(size, '\0');
                if (m_reads)
                    continue;
                QByteArray given;
                if (next >= args.size() || !CliArgs::hexBlock(args.at(next), &given) || given.isEmpty()
                    || given.size() > size) {
                    *why = QStringLiteral("%1 takes %2 as 1 to %3 hexadecimal bytes (the rest are 0)")
                               .arg(name(), param)
                               .arg(size);
                    return false;
                }
                m_buffers[i].replace(0, int(given.size()), given);
                ++next;
                continue;
            }
            const bool out = m_types.at(i).endsWith('&');
            if (next >= args.size()) {
                if (out)
                    continue;
                *why = QStringLiteral("%1 needs %2").arg(name(), usageOf(m_method));
                return false;
            }
            if (!CliArgs::byteValue(args.at(next), &m_bytes[i])) {
                *why = QStringLiteral("%1: '%2' is not a byte (decimal or 0x-hex)").arg(param, args.at(next));
                return false;
            }
            ++next;
        }
        if (next < args.size()) {
            *why = QStringLiteral("%1 takes %2").arg(name(), usageOf(m_method));
            return false;
        }
        return true;
    }

    // *taken is the slot's own result: whether the mouse took the command.
    bool invoke(Hid_Thread &hid, bool *taken)
    {
        std::array<QGenericArgument, kMaxParameters> arguments;
        for (int i = 0; i < m_types.size(); ++i) {
            if (isBuffer(i)) {
                m_pointers[i] = reinterpret_cast<uchar *>(m_buffers[i].data());
                arguments[i] = QGenericArgument(m_types.at(i).constData(), &m_pointers[i]);
            } else {
                arguments[i] = QGenericArgument(m_types.at(i).constData(), &m_bytes[i]);
            }
        }
        return m_method.invoke(&hid, Qt::DirectConnection, Q_RETURN_ARG(bool, *taken), arguments[0], arguments[1],
                               arguments[2], arguments[3]);
    }

    // The values a reading command brought back: {"values": {name: number}, "buffers": {name: hex}}.
    QJsonObject resultsJson() const
    {
        QJsonObject values;
        QJsonObject buffers;
        for (int i = 0; m_reads && i < m_types.size(); ++i) {
            const QString param = QString::fromLatin1(m_names.at(i));
            if (isBuffer(i))
                buffers.insert(param, QString::fromLatin1(m_buffers[i].toHex(' ').toUpper()));
            else if (m_types.at(i).endsWith('&'))
                values.insert(param, m_bytes[i]);
        }
        return {{QStringLiteral("slot"), name()}, {QStringLiteral("values"), values}, {QStringLiteral("buffers"), buffers}};
    }

    // The same, one "name value" line each.
    QStringList results() const
    {
        QStringList lines;
        if (!m_reads)
            return lines;
        for (int i = 0; i < m_types.size(); ++i) {
            const QString param = QString::fromLatin1(m_names.at(i));
            if (isBuffer(i))
                lines << param + QLatin1Char(' ') + QString::fromLatin1(m_buffers[i].toHex(' ').toUpper());
            else if (m_types.at(i).endsWith('&'))
                lines << QStringLiteral("%1 0x%2").arg(param, QString::number(m_bytes[i], 16).toUpper().rightJustified(2, QLatin1Char('0')));
        }
        return lines;
    }

    QString name() const { return QString::fromLatin1(m_method.name()); }

    static QString usageOf(const QMetaMethod &method)
    {
        QStringList params;
        const QList<QByteArray> types = method.parameterTypes();
        const QList<QByteArray> names = method.parameterNames();
        for (int i = 0; i < types.size(); ++i) {
            const QString param = QString::fromLatin1(names.at(i)).toUpper();
            params << (types.at(i).endsWith('&') ? QStringLiteral("[%1]").arg(param) : param);
        }
        return params.isEmpty() ? QStringLiteral("no arguments") : params.join(QLatin1Char(' '));
    }

private:
    bool isBuffer(int i) const { return m_types.at(i).endsWith('*'); }

    QMetaMethod m_method;
    QList<QByteArray> m_types;
    QList<QByteArray> m_names;
    bool m_reads = false;
    std::array<uchar, kMaxParameters> m_bytes{};
    std::array<QByteArray, kMaxParameters> m_buffers;
    std::array<uchar *, kMaxParameters> m_pointers{};
};

int callSlot(CliContext &cx, const QStringList &arguments)
{
    QStringList args = arguments;
    const bool showMouse = !args.isEmpty() && args.first() == QLatin1String("--mouse");
    if (showMouse)
        args.removeFirst();
    if (args.isEmpty())
        return cx.fail(QStringLiteral("call needs a command slot: %1").arg(commandSlotNames().join(QLatin1Char(' '))));
    const QMetaMethod method = commandSlot(args.first());
    if (!method.isValid())
        return cx.fail(QStringLiteral("no command slot '%1'; one of: %2")
                           .arg(args.first(), commandSlotNames().join(QLatin1Char(' '))));
    if (showMouse && !cx.setup.virtualMouse())
        return cx.fail(QStringLiteral("--mouse shows the emulated mouse; use it with --emulate"));
    SlotCall call;
    QString why;
    if (!call.prepare(method, args.mid(1), &why))
        return cx.fail(why);
    if (!cx.connect())
        return 1;

    const std::unique_ptr<ConsoleView> view = std::make_unique<ConsoleView>(cx.out);
    cx.hid.setView(view.get());
    bool taken = false;
    const bool invoked = call.invoke(cx.hid, &taken);
    cx.hid.setView(nullptr);
    if (!invoked)
        return cx.failed(QStringLiteral("%1 could not be called").arg(call.name()));
    if (!taken)
        return cx.failed(QStringLiteral("%1 did not get through to the mouse").arg(call.name()));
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
    if (cx.scan.devices.at(cx.scan.selected).eventPath.isEmpty())
        return cx.failed(QStringLiteral("the mouse shows no event interface; stage changes cannot be heard"));

    const std::unique_ptr<ConsoleView> view = std::make_unique<ConsoleView>(cx.out);
    cx.hid.setView(view.get());
    if (cx.hid.startListener(cx.scan.selected) != Hid_Thread::ListenerStart::Started) {
        cx.hid.setView(nullptr);
        return cx.failed(QStringLiteral("the mouse's event interface cannot be opened: %1").arg(cx.io->lastError()));
    }
    // Stages pressed from here on reach the interface the listener has open.
    std::unique_ptr<QThread> buttons;
    if (cx.setup.virtualMouse()) {
        buttons.reset(QThread::create(pressStages, cx.setup.virtualMouse(), view.get()));
        buttons->start();
    }
    QCoreApplication::exec();
    cx.hid.stopListener();
    cx.hid.waitForListener();
    cx.hid.setView(nullptr);
    if (buttons)
        buttons->wait();
    // On the emulated mouse the end of input is the end of the session, not a lost device.
    return view->removed() && !cx.setup.virtualMouse() ? 1 : 0;
}

} // namespace

QList<CliCommand> linkCommands()
{
    return {
        {QStringLiteral("call"), QStringLiteral("[--mouse] SLOT [ARGS...]"),
         QStringLiteral("one command slot by name (hid553_... / hid560_...); reading slots print what they read"),
         callSlot},
        {QStringLiteral("listen"), QString(),
         QStringLiteral("one line per DPI stage change until interrupted"), listen},
    };
}
