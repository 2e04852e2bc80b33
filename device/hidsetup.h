// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emulation.h"

#include <QString>
#include <cstdio>
#include <memory>
#include <optional>

class HidApiIo;
class HidIo;
class TracingHidIo;
class VirtualMouse;
class WireTrace;

// The HID seam one run of a program works on: hidapi, or the virtual mouse for `--emulate`, either
// optionally wrapped by the wire trace for `--trace`.
class HidSetup
{
public:
    HidSetup();
    ~HidSetup();

    // Builds the seam; false with the reason in *error. The emulated mouse answers to the first
    // mouse entry of the device table at apConfigPath; a trace file "-" is standardStream.
    bool setUp(const std::optional<Emulation> &emulation, const QString &traceFile, const QString &apConfigPath,
               QString *error, std::FILE *standardStream = stdout);

    HidIo *io() const { return m_io; }
    VirtualMouse *virtualMouse() const { return m_virtualMouse.get(); }
    const Emulation *emulation() const { return m_emulation ? &*m_emulation : nullptr; }

private:
    std::optional<Emulation> m_emulation;
    std::unique_ptr<VirtualMouse> m_virtualMouse;
    std::unique_ptr<HidApiIo> m_hidapi;
    std::unique_ptr<WireTrace> m_trace;
    std::unique_ptr<TracingHidIo> m_tracing;
    HidIo *m_io = nullptr;
};
