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
//   add                                 another mouse of the model on the next port; "ok N COMMANDNODE EVENTNODE"
//   press STAGE [N]                     its DPI button: the event report to every file open on the
//                                       event node; "ok FILES" (how many it reached)
//   await-reader command|event [N]      answers once a program waits in a read of that node
//   mode command|event OCTAL [N]        the node's permissions
//   memory [N]                          what its firmware keeps, one value a line
class Control
{
public:
    Control(Bus &bus, const DeviceDescriptor &entry, const QString &family);
    ~Control();

    // Plugs the first mouse; false when it could not be.
    bool start();
    void execute(const QByteArray &line);

private:
    UsbMouse *mouseAt(const QByteArrayList &words, int index);
    void plugged(UsbMouse &mouse, const QByteArray &prefix);

    Bus &m_bus;
    DeviceDescriptor m_entry;
    QString m_family;
    std::vector<std::unique_ptr<UsbMouse>> m_mice;
};
