// SPDX-License-Identifier: GPL-3.0-or-later
#include "dpiscale.h"

#include <cmath>

int DpiScale::value(double share, int minDpi, int maxDpi, int base)
{
    if (base <= 0)
        base = 1;
    const double raw = share * (maxDpi - minDpi) + minDpi;
    // A handle standing exactly on a step must give that step: the share it comes as (pixels over
    // the travel) may fall a rounding error short of it.
    int v = int(std::floor(raw / base + 1e-9)) * base;
    // A handle beyond the track's end (setRatioValue(1) lands one pixel past it) must not give more
    // than the sensor takes, nor a value below the range when minDpi is no multiple of base.
    if (v > maxDpi)
        v = int(std::floor(double(maxDpi) / base)) * base;
    if (v < minDpi)
        v = int(std::ceil(double(minDpi) / base)) * base;
    return v;
}

double DpiScale::ratio(int v, int minDpi, int maxDpi)
{
    if (maxDpi <= minDpi)
        return 0.0;
    return qBound(0.0, double(v - minDpi) / (maxDpi - minDpi), 1.0);
}
