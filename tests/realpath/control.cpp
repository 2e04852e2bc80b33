// SPDX-License-Identifier: GPL-3.0-or-later
#include "control.h"

#include "bus.h"
#include "hidrawnode.h"
#include "usbmouse.h"

#include <cstdio>

namespace {

void say(const QByteArray &line)
{
    // Each answer is flushed at once, so a test reading the pipe gets a line as soon as it is
    // said, not when the buffer fills.
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

void fail(const QByteArray &why)
{
    say("error " + why);
}

} // namespace

Control::Control(Bus &bus, const QList<DeviceDescriptor> &table, int first, const QString &family)
    : m_bus(bus)
    , m_table(table)
    , m_first(first)
    , m_family(family)
{
}

Control::~Control() = default;

bool Control::start()
{
    // The first mouse takes number 1, its position in m_mice plus one.
    m_mice.push_back(std::make_unique<UsbMouse>(m_bus, m_table.at(m_first), m_family, 1));
    return m_mice.back()->plug();
}

UsbMouse *Control::mouseAt(const QByteArrayList &words, int index)
{
    bool ok = true;
    // Without a word at index, mouse 1 is meant. A word that is not a number, 0, or past the mice
    // added so far is refused: with two mice, "unplug 3" fails and "unplug 2" picks m_mice[1].
    const int number = words.size() > index ? words.at(index).toInt(&ok) : 1;
    if (!ok || number < 1 || number > int(m_mice.size())) {
        fail("no mouse " + words.value(index));
        return nullptr;
    }
    return m_mice.at(size_t(number - 1)).get();
}

void Control::plugged(UsbMouse &mouse, const QByteArray &prefix)
{
    // A mouse that is already plugged only reports its nodes again; otherwise the nodes are read
    // only after plug() succeeded.
    if (mouse.isPlugged() || mouse.plug())
        say(prefix + mouse.commandNode()->devnode() + ' ' + mouse.eventNode()->devnode());
    else
        fail("the mouse could not be plugged in");
}

void Control::execute(const QByteArray &line)
{
    // simplified() collapses runs of whitespace so split(' ') gives clean words; an empty line
    // yields one empty word, answered as an unknown command.
    const QByteArrayList words = line.simplified().split(' ');
    const QByteArray &command = words.first();
    if (command == "add") {
        bool ok = true;
        // ENTRY indexes the device table; without it the first mouse's entry is used.
        const int entry = words.size() > 1 ? words.at(1).toInt(&ok) : m_first;
        if (!ok || entry < 0 || entry >= m_table.size()) {
            fail("the device table has no entry " + words.value(1));
            return;
        }
        // The new mouse's number is its position after the push, so the third mouse gets 3, echoed
        // back in its ok line.
        m_mice.push_back(std::make_unique<UsbMouse>(m_bus, m_table.at(entry), m_family, int(m_mice.size()) + 1));
        plugged(*m_mice.back(), "ok " + QByteArray::number(qulonglong(m_mice.size())) + ' ');
    } else if (command == "unplug" || command == "plug" || command == "memory") {
        UsbMouse *mouse = mouseAt(words, 1);
        if (!mouse)
            return;
        if (command == "plug") {
            plugged(*mouse, "ok ");
            return;
        }
        if (command == "unplug")
            mouse->unplug();
        else
            for (const QString &value : mouse->command().memory())
                say(value.toUtf8());
        say("ok");
    } else if (command == "press") {
        bool ok = false;
        const int stage = words.value(1).toInt(&ok);
        // The mouse is looked up only for a valid stage, so a bad stage gives one error line and
        // not also a "no mouse" one.
        UsbMouse *mouse = ok && stage >= 0 && stage <= 255 ? mouseAt(words, 2) : nullptr;
        if (!ok || stage < 0 || stage > 255)
            fail("press takes a stage 0-255");
        else if (mouse)
            say("ok " + QByteArray::number(mouse->events().pressStage(stage)));
    } else if (command == "await-reader" || command == "mode") {
        const QByteArray interface = words.value(1);
        const bool takesMode = command == "mode";
        bool ok = interface == "command" || interface == "event";
        // The mode is read as octal, so "mode event 644" sets 0644. toUInt overwrites ok, which is
        // why the interface name is checked again below.
        const uint mode = takesMode ? words.value(2).toUInt(&ok, 8) : 0;
        if (!ok || (interface != "command" && interface != "event")) {
            fail(takesMode ? "mode takes command|event and an octal mode" : "await-reader takes command|event");
            return;
        }
        UsbMouse *mouse = mouseAt(words, takesMode ? 3 : 2);
        if (!mouse)
            return;
        HidrawNode *node = interface == "command" ? mouse->commandNode() : mouse->eventNode();
        if (!node)
            fail("the mouse is unplugged");
        else if (!takesMode)
            node->whenReadWaiting([] { say("ok"); });
        else if (node->setMode(mode_t(mode)))
            say("ok");
        else
            fail("chmod failed");
    } else if (command == "hold" || command == "release" || command == "unplug-at") {
        transfer(words);
    } else {
        fail("unknown command '" + command + "'");
    }
}

void Control::transfer(const QByteArrayList &words)
{
    const QByteArray &command = words.first();
    bool ok = true;
    // Only unplug-at takes a count, which is why its mouse number sits at words[2] while hold and
    // release have it at words[1].
    const int count = command == "unplug-at" ? words.value(1).toInt(&ok) : 0;
    if (!ok || (command == "unplug-at" && count < 1)) {
        fail("unplug-at takes a count of transfers, 1 or more");
        return;
    }
    UsbMouse *mouse = mouseAt(words, command == "unplug-at" ? 2 : 1);
    if (!mouse)
        return;
    HidrawNode *node = mouse->commandNode();
    if (!node) {
        fail("the mouse is unplugged");
    } else if (command == "unplug-at") {
        // The unplug runs later, inside the node's own handling of the COUNT-th transfer.
        node->vanishAtTransfer(count, [mouse] { mouse->unplug(); });
        say("ok");
    } else if (command == "release") {
        if (node->releaseHeldTransfer())
            say("ok");
        else
            fail("no transfer is held");
    } else if (!node->holdNextTransfer([] { say("ok"); })) {
        fail("a transfer is held already");
    }
}
