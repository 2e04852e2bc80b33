// SPDX-License-Identifier: GPL-3.0-or-later
#include "pointersteps.h"

#include <array>

int PointerSteps::stepOf(int position)
{
    // The step is the count of thresholds at or below position. Position 40 passes 4 and 37, so it
    // gives 2. Position 3 gives 0, and 338 or more gives 10.
    static constexpr std::array<int, 11> kThresholds{4, 37, 70, 104, 138, 172, 205, 239, 272, 305, 338};
    for (int i = 0; i < int(kThresholds.size()); ++i) {
        if (kThresholds[i] > position)
            return i;
    }
    return int(kThresholds.size()) - 1;
}

int PointerSteps::linesOf(const QString &text)
{
    bool ok = false;
    const int lines = text.trimmed().toInt(&ok);
    if (!ok || lines < 1)
        return 1;
    // Counts above kMaxLines are cut to 100.
    return qMin(lines, kMaxLines);
}

bool PointerSteps::isOneScreen(int stored)
{
    // Any stored value above kMaxLines, such as kOneScreen, reads as one screen per notch.
    return stored > kMaxLines;
}

int PointerSteps::scrollValue(bool oneScreen, const QString &linesText)
{
    return oneScreen ? kOneScreen : linesOf(linesText);
}
