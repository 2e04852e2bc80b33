// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicedescriptor.h"

#include <QByteArray>
#include <QByteArrayList>
#include <memory>
#include <vector>

class Bus;
class UsbMouse;

// The lines a test sends the bed on its standard input, one command each. Every command is answered
// on standard output by any lines it has to say and then one line "ok [...]" or "error WHY". Mouse N
// is the N-th one plugged in (1 unless given).
//
//   unplug [N]                          the mouse goes away: nodes, then remove uevents
//   plug [N]                            it comes back; "ok COMMANDNODE EVENTNODE"
//   add [ENTRY]                         another mouse on the next port, of the model of the device
//                                       table's entry ENTRY (the bed's first mouse's unless given);
//                                       "ok N COMMANDNODE EVENTNODE"
//   press STAGE [N]                     its DPI button: the event report to every file open on the
//                                       event node; "ok FILES" (how many it reached)
//   await-reader command|event [N]      answers once a program waits in a read of that node
//   mode command|event OCTAL [N]        the node's permissions
//   memory [N]                          what its firmware keeps, one value a line
//   hold [N]                            the next transfer on its command node (a feature or output
//                                       report) waits unanswered; answers once one waits
//   release [N]                         answers the held transfer
//   unplug-at COUNT [N]                 the COUNT-th transfer from now on its command node (reads
//                                       included) finds the mouse unplugged under it
class Control
{
public:
    // The first mouse is of the table's entry first.
    Control(Bus &bus, const QList<DeviceDescriptor> &table, int first, const QString &family);
    ~Control();

    // Plugs the first mouse; false when it could not be.
    bool start();
    void execute(const QByteArray &line);

private:
    UsbMouse *mouseAt(const QByteArrayList &words, int index);
    void plugged(UsbMouse &mouse, const QByteArray &prefix);
    // hold, release and unplug-at.
    void transfer(const QByteArrayList &words);

    Bus &m_bus;
    QList<DeviceDescriptor> m_table;
    int m_first;
    QString m_family;
    std::vector<std::unique_ptr<UsbMouse>> m_mice;
};
