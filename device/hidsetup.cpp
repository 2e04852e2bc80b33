// SPDX-License-Identifier: GPL-3.0-or-later
#include "hidsetup.h"

#include "devicetable.h"
#include "hidapiio.h"
#include "virtualmouse.h"
#include "wiretrace.h"

HidSetup::HidSetup() = default;
HidSetup::~HidSetup() = default;

// The base seam (virtual mouse or hidapi) is chosen first so that a trace, when asked for, wraps
// whichever it is; m_io ends at the outermost layer, while each layer stays owned by its
// unique_ptr member.
bool HidSetup::setUp(const std::optional<Emulation> &emulation, const QString &traceFile,
                     const QString &apConfigPath, QString *error, std::FILE *standardStream)
{
    m_emulation = emulation;
    if (m_emulation) {
        QList<DeviceDescriptor> table = DeviceTable::load(apConfigPath);
        // applyTo works on the loaded table; false means it found no mouse entry, and setup stops
        // before any seam exists, leaving m_io null.
        if (!m_emulation->applyTo(table)) {
            *error = QStringLiteral("the device table has no mouse entry to emulate");
            return false;
        }
        m_virtualMouse =
            std::make_unique<VirtualMouse>(m_emulation->modelFor(table.at(DeviceTable::firstMouse(table))));
        m_emulation->stageOn(*m_virtualMouse);
        m_io = m_virtualMouse.get();
    } else {
        m_hidapi = std::make_unique<HidApiIo>();
        m_io = m_hidapi.get();
    }
    if (!traceFile.isEmpty()) {
        m_trace.reset(WireTrace::open(traceFile, error, standardStream));
        // WireTrace::open has filled *error; m_io still points at the unwrapped seam.
        if (!m_trace)
            return false;
        m_tracing = std::make_unique<TracingHidIo>(m_io, m_trace.get());
        m_io = m_tracing.get();
    }
    return true;
}
