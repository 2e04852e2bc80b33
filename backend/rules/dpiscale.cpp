#include "dpiscale.h"

#include <array>
#include <cmath>

namespace {

struct Layout
{
    int offset;
    int sliderSpacing;
    int labelSpacing;
};

// A single slider has no neighbour, so its spacing is that of two.
constexpr std::array<Layout, DpiScale::kMaxStages> kLayouts{{
    {128, 33, 10}, {109, 33, 10}, {90, 33, 12}, {69, 33, 14},
    {50, 33, 14},  {46, 27, 10},  {38, 24, 8},  {30, 22, 4},
}};

} // namespace

int DpiScale::value(int x, int minDpi, int maxDpi, int base)
{
    if (base <= 0)
        base = 1;
    const double raw = double(x - kFirstX) * (maxDpi - minDpi) / kSpan + minDpi;
    int v = int(std::floor(raw / base)) * base;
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

QVariantMap DpiScale::layout(int stages)
{
    const Layout &l = kLayouts[size_t(stages >= 1 && stages <= kMaxStages ? stages - 1 : kMaxStages - 1)];
    return {{QStringLiteral("offset"), l.offset},
            {QStringLiteral("sliderSpacing"), l.sliderSpacing},
            {QStringLiteral("labelSpacing"), l.labelSpacing}};
}
