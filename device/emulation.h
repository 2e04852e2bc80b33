// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicedescriptor.h"
#include "virtualmouse.h"

#include <QList>
#include <optional>

// What `--emulate MODEL` asks for: MODEL is 553 or 560, optionally followed by ",encoded" and/or
// ",report=64". The virtual mouse answers to the first mouse entry of the device table; the options
// override that entry's isEncode and reportLength on both ends for the run, and the family stands in
// for the described one without being written anywhere. Everything else the mouse is (recoil
// functions, buttons, lighting, sensor) is its description's, for every path alike. ",fault=KIND[@N]"
// stages a fault of the virtual mouse (see faultKinds()) on every transfer or on the N-th one only;
// it may be given more than once, and ",faults=FILE" reads one KIND[@N] a line from a file.
struct Emulation
{
    QString family;
    std::optional<bool> encoded;
    std::optional<int> reportLength;
    struct StagedFault
    {
        VirtualMouse::Fault fault;
        int at;  // 0 for every transfer
    };
    QList<StagedFault> faults;
    bool secondMouse = false;

    // The fault names ",fault=" takes, in the order the help text lists them.
    static QStringList faultKinds();

    // Empty optional and a message in error when the text is not a model.
    static std::optional<Emulation> parse(const QString &text, QString *error = nullptr);

    // Applies the overrides to the first mouse entry of devices; false when the table has none.
    bool applyTo(QList<DeviceDescriptor> &devices) const;

    // The virtual mouse for that entry (after applyTo).
    VirtualMouseModel modelFor(const DeviceDescriptor &entry) const;
    // Stages the faults and the second mouse on the virtual mouse of this run.
    void stageOn(VirtualMouse &mouse) const;
};
