// SPDX-License-Identifier: GPL-3.0-or-later
#include "recoilrules.h"

#include <QStringList>

#include <cmath>

int RecoilRules::yOfDot(double share)
{
    // The share is clamped to 0...1 and the product is rounded down, so a share of 1 or more gives
    // kMaxY, a negative share gives 0, and 0.5 gives floor(kMaxY / 2).
    return int(std::floor(qBound(0.0, share, 1.0) * kMaxY));
}

double RecoilRules::dotOfY(int y)
{
    return double(clampY(y)) / kMaxY;
}

int RecoilRules::periodOfHandle(double share)
{
    // Rounds to the nearest whole period, so share 0 gives kMinPeriod and share 1 gives
    // kMaxPeriod; the outer bound catches shares outside 0...1.
    return qBound(kMinPeriod, kMinPeriod + int(std::lround(share * (kMaxPeriod - kMinPeriod))), kMaxPeriod);
}

QString RecoilRules::periodText(int period)
{
    return QString::number(period) + QStringLiteral("MS");
}

double RecoilRules::periodRatio(int period)
{
    // Clamps the period first, so kMinPeriod maps to -0.5 / (kMaxPeriod - kMinPeriod), a share
    // just below zero.
    return (qBound(kMinPeriod, period, kMaxPeriod) - kMinPeriod - 0.5) / (kMaxPeriod - kMinPeriod);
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
    // Reorders the stored entry to times, x, y; an entry too short for a field gives 0 in its
    // place.
    return {at(5), at(3), at(4)};
}

namespace {
const char *const kBuiltInGuns[RecoilRules::kGuns] = {"M416", "AKM", "M16A4", "SCAR-L", "UNP9", "Thomson"};
}

QVariantMap RecoilRules::gunRow(int index, const QVariantList &stored)
{
    // An index out of range takes the first or last built-in gun's name and picture.
    const QString builtIn = QString::fromLatin1(kBuiltInGuns[qBound(0, index, kGuns - 1)]);
    const QStringList defaults{builtIn, QStringLiteral("L-Click"), QStringLiteral("10"), QStringLiteral("0"),
                               QStringLiteral("10"), QStringLiteral("0")};
    const char *const roles[] = {"gunName", "gunKey", "gunPeriod", "gunX", "gunY", "gunTimes"};
    QVariantMap row{{QStringLiteral("gunImage"), QStringLiteral("skin1/gun/") + builtIn + QStringLiteral(".png")}};
    // The six stored fields line up with roles and defaults by position; a value that is missing,
    // empty or only whitespace takes the default.
    for (int i = 0; i < 6; ++i) {
        const QString value = stored.value(i).toString().trimmed();
        row.insert(QLatin1String(roles[i]), value.isEmpty() ? defaults[i] : value);
    }
    return row;
}

QVariantList RecoilRules::selectedGuns(const QVariant &stored)
{
    const QVariantList list = stored.toList();
    QVariantList guns;
    for (int slot = 0; slot < kSlots; ++slot) {
        bool ok = false;
        const int gun = list.value(slot).toString().trimmed().toInt(&ok);
        // A slot whose entry is not a whole number 0...kGuns-1 falls back to its own index, so a
        // bad slot 1 gets gun 1.
        guns << (ok && gun >= 0 && gun < kGuns ? gun : slot);
    }
    return guns;
}
