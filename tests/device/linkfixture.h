// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock.h"
#include "devicetable.h"
#include "hid_thread.h"
#include "virtualmouse.h"
#include "wiretrace.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A device link on a virtual mouse in virtual time, with the wire traced to a temporary file.
struct LinkFixture
{
    explicit LinkFixture(const VirtualMouseModel &model = {})
        : mouse(model)
        , trace(WireTrace::open(dir.filePath(QStringLiteral("trace"))))
        , tracing(&mouse, trace.get())
        , hid(&tracing)
    {
        QList<DeviceDescriptor> devices{model.descriptor()};
        DeviceTable::locate(devices, mouse);
        hid.setDevices(devices);
        hid.setCurrentDeviceIndex(0);
        hid.loadSecrecyCode(model.sCode);
    }

    // The caps a device check would have given the link: the family and the recoil functions.
    void setCaps(const QString &family, bool gun = false)
    {
        DeviceCaps caps;
        caps.icType = family;
        caps.isGun = gun;
        hid.setDeviceCaps(caps);
    }

    // Fills the command report as a command slot does.
    void command(std::initializer_list<uchar> block7)
    {
        uchar *report = hid.commandReport();
        std::fill(report, report + Hid_Thread::kReportSize, 0);
        std::copy(block7.begin(), block7.end(), report + 1);
        report[8] = hid.hidCS(report + 1);
    }

    // The plain command blocks the mouse received, in order: "01 08 00 00 00 00 00 F6".
    QStringList blocks() const
    {
        QStringList hex;
        for (const VirtualCommand &c : mouse.commands())
            hex << QString::fromLatin1(c.block.toHex(' ').toUpper());
        return hex;
    }

    // Transfer lines of the trace, without the time stamps: "write 00 01 ...".
    QStringList wire() const
    {
        QFile file(dir.filePath(QStringLiteral("trace")));
        file.open(QIODevice::ReadOnly);
        QStringList lines;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            lines << QString::fromLatin1(line.mid(line.indexOf(' ') + 1));
        }
        return lines;
    }

    QTemporaryDir dir;
    VirtualClock clock;
    ScopedClock installedClock{&clock};
    VirtualMouse mouse;
    std::unique_ptr<WireTrace> trace;
    TracingHidIo tracing;
    Hid_Thread hid;
};
