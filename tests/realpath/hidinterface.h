// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The device side of one HID interface, as the hidraw driver reaches it: its report descriptor and
// the reports the host sends or asks for. Reports carry the report ID in byte 0, as on hidraw.
class HidInterface
{
public:
    virtual ~HidInterface() = default;
    virtual QByteArray reportDescriptor() const = 0;
    // False when the device refuses the report (the host sees EPIPE).
    virtual bool setFeature(const QByteArray &report) = 0;
    // The feature report of ID report[0] in at most report.size() bytes; empty when refused.
    virtual QByteArray getFeature(const QByteArray &request) = 0;
    virtual bool output(const QByteArray &report) = 0;
};
