#include "recoilrules.h"

#include <cmath>

int RecoilRules::clampDot(double y)
{
    return qBound(kDotTop, int(std::lround(y)), kDotTop + kDotTravel);
}

int RecoilRules::yOfDot(double dotY)
{
    const double y = qBound(double(kDotTop), dotY, double(kDotTop + kDotTravel));
    return int(std::floor((y - kDotTop) / kDotTravel * kMaxY));
}

double RecoilRules::dotOfY(int y)
{
    return double(kDotTravel) * clampY(y) / kMaxY + kDotTop;
}

int RecoilRules::periodOfHandle(int x)
{
    return qBound(kMinPeriod, x + 1, kMaxPeriod);
}

QString RecoilRules::periodText(int period)
{
    return QString::number(period) + QStringLiteral("MS");
}

double RecoilRules::periodRatio(int period)
{
    // Half a pixel in, so the slider's rounding down lands on the period's own pixel.
    return (qBound(kMinPeriod, period, kMaxPeriod) - 5 + 0.5) / 86.0;
}

int RecoilRules::clampY(int y)
{
    return qBound(0, y, kMaxY);
}

int RecoilRules::clampTimes(int times)
{
    return qBound(0, times, kMaxTimes);
}

QVariantList RecoilRules::slotValues(const QVariantList &gun)
{
    // gun: name, key, period, x, y, times
    auto at = [&](int i) { return i < gun.size() ? gun[i].toInt() : 0; };
    return {at(5), at(3), at(4)};
}
