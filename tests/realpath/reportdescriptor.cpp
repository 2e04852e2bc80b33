// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportdescriptor.h"

namespace {

// A short item whose data is the little-endian value in as few bytes as it needs (1, 2 or 4).
QByteArray item(uchar tag, uint value)
{
    const int size = value > 0xFFFF ? 4 : value > 0xFF ? 2 : 1;
    QByteArray bytes(1, char(tag | (size == 4 ? 3 : size)));
    for (int i = 0; i < size; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Always two data bytes: the vendor-defined usage page and usage, and a logical maximum of 255, which
// in one byte would read as -1.
QByteArray wideItem(uchar tag, quint16 value)
{
    return QByteArray(1, char(tag | 2)) + char(value & 0xFF) + char(value >> 8);
}

constexpr uchar kUsagePage = 0x04;
constexpr uchar kUsage = 0x08;
constexpr uchar kCollection = 0xA0;
constexpr uchar kEndCollection = 0xC0;
constexpr uchar kLogicalMinimum = 0x14;
constexpr uchar kLogicalMaximum = 0x24;
constexpr uchar kReportSize = 0x74;
constexpr uchar kReportCount = 0x94;
constexpr uchar kInput = 0x80;
constexpr uchar kOutput = 0x90;
constexpr uchar kFeature = 0xB0;
constexpr uint kApplication = 0x01;
constexpr uint kDataVariableAbsolute = 0x02;

} // namespace

QByteArray reportDescriptor(const VendorReports &reports)
{
    QByteArray bytes = wideItem(kUsagePage, reports.usagePage) + wideItem(kUsage, reports.usage)
                       + item(kCollection, kApplication) + item(kLogicalMinimum, 0) + wideItem(kLogicalMaximum, 0xFF)
                       + item(kReportSize, 8);
    const struct
    {
        int count;
        uchar main;
    } kinds[] = {{reports.inputBytes, kInput}, {reports.outputBytes, kOutput}, {reports.featureBytes, kFeature}};
    uint usage = 1;
    for (const auto &kind : kinds) {
        if (kind.count <= 0)
            continue;
        bytes += item(kReportCount, uint(kind.count)) + item(kUsage, usage++) + item(kind.main, kDataVariableAbsolute);
    }
    return bytes + char(kEndCollection);
}
