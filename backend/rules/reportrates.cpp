// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportrates.h"

#include <array>

namespace {

struct Rate
{
    const char *text;
    int intervalMs;
};

// Ordered slowest to fastest, so a stored row index picks the same row in rows(), and back() is
// the 1 ms rate.
constexpr std::array<Rate, 4> kRates{{{"125Hz", 8}, {"250Hz", 4}, {"500Hz", 2}, {"1000Hz", 1}}};

} // namespace

QStringList ReportRates::rows()
{
    QStringList list;
    for (const Rate &r : kRates)
        list << QString::fromLatin1(r.text);
    return list;
}

int ReportRates::interval(int index)
{
    // For example, index 2 gives 2 ms, while -1 or 4 gives 1 ms.
    return index >= 0 && index < int(kRates.size()) ? kRates[size_t(index)].intervalMs
                                                     : kRates.back().intervalMs;
}
