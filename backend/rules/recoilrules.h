// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recoilstore.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// The recoil dialog's arithmetic: the red dot on the target against the vertical compensation, the
// rate slider's handle against the fire period, and the field ranges. Positions are shares of the
// dot's or the handle's travel (0 ... 1); the dialog knows its own pixels.
class RecoilRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int maxY READ maxY CONSTANT)
    Q_PROPERTY(int maxTimes READ maxTimes CONSTANT)

public:
    using QObject::QObject;

    static constexpr int kMaxY = RecoilStore::kMaxY;
    static constexpr int kMinPeriod = RecoilStore::kMinPeriod;
    static constexpr int kMaxPeriod = RecoilStore::kMaxPeriod;
    static constexpr int kMaxTimes = RecoilStore::kMaxTimes;
    static constexpr int kGuns = 6;
    static constexpr int kSlots = 3;

    int maxY() const { return kMaxY; }
    int maxTimes() const { return kMaxTimes; }

    // The compensation with the dot at `share` of its travel, top down.
    Q_INVOKABLE static int yOfDot(double share);
    Q_INVOKABLE static double dotOfY(int y);
    // The period with the rate slider's handle at `share` of its travel.
    Q_INVOKABLE static int periodOfHandle(double share);
    Q_INVOKABLE static QString periodText(int period);
    // The share to place the rate slider at to show `period`: the slider puts its handle one step
    // past the share, so the share stands half a step short of the period.
    Q_INVOKABLE static double periodRatio(int period);
    Q_INVOKABLE static int clampY(int y);
    Q_INVOKABLE static int clampTimes(int times);
    // The three values a slot sends: shots, horizontal and vertical compensation.
    Q_INVOKABLE static QVariantList slotValues(const QVariantList &gun);

    // The list row of gun `index` (gunName, gunImage, gunKey, gunPeriod, gunX, gunY, gunTimes, all
    // text): the stored entry [name, key, period, x, y, times] over the built-in gun's defaults, so
    // a short or missing entry still gives a whole row. The picture is the built-in gun's.
    Q_INVOKABLE static QVariantMap gunRow(int index, const QVariantList &stored);
    // The three guns in the slots: the stored "mouse/selectGun" where it names guns 0 ... 5, slot by
    // slot, and the first three guns where it does not.
    Q_INVOKABLE static QVariantList selectedGuns(const QVariant &stored);
};
