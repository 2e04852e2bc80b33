// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The sizes, in bytes, of the reports of a vendor-defined HID interface that uses no report IDs.
struct VendorReports
{
    quint16 usagePage = 0;
    quint16 usage = 0;
    int featureBytes = 0;
    int inputBytes = 0;
    int outputBytes = 0;
};

// The report descriptor such an interface hands the kernel: one application collection of the usage
// page and usage, with one byte array per report kind it has. hidapi reads the usage page and usage
// of an interface from here.
QByteArray reportDescriptor(const VendorReports &reports);
