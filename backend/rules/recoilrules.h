#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// The recoil dialog's arithmetic: the red dot on the 190 px target against the vertical
// compensation, the rate slider's handle against the fire period, and the field ranges.
class RecoilRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int dotTop READ dotTop CONSTANT)
    Q_PROPERTY(int dotBottom READ dotBottom CONSTANT)
    Q_PROPERTY(int maxY READ maxY CONSTANT)
    Q_PROPERTY(int maxTimes READ maxTimes CONSTANT)

public:
    using QObject::QObject;

    static constexpr int kDotTop = 89;
    static constexpr int kDotTravel = 94;
    static constexpr int kMaxY = 64;
    static constexpr int kMinPeriod = 4;
    static constexpr int kMaxPeriod = 90;
    static constexpr int kMaxTimes = 255;
    static constexpr int kGuns = 6;
    static constexpr int kSlots = 3;

    int dotTop() const { return kDotTop; }
    int dotBottom() const { return kDotTop + kDotTravel; }
    int maxY() const { return kMaxY; }
    int maxTimes() const { return kMaxTimes; }

    Q_INVOKABLE static int clampDot(double y);
    Q_INVOKABLE static int yOfDot(double dotY);
    Q_INVOKABLE static double dotOfY(int y);
    // The rate slider's handle stands one pixel left of the period it shows.
    Q_INVOKABLE static int periodOfHandle(int x);
    Q_INVOKABLE static QString periodText(int period);
    // Share of the slider's travel that puts the handle on `period`.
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
