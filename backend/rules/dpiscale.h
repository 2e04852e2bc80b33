#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// The DPI panel's arithmetic: stage values from the upright sliders' handle positions and back, and
// where the sliders and their labels stand for each number of stages in use.
class DpiScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int maxStages READ maxStages CONSTANT)

public:
    using QObject::QObject;

    // The sliders' handles run from kFirstX over kSpan pixels.
    static constexpr int kFirstX = 3;
    static constexpr int kSpan = 158;
    static constexpr int kMaxStages = 8;

    static int maxStages() { return kMaxStages; }

    // The value at handle position x: a multiple of `base` between minDpi and maxDpi.
    Q_INVOKABLE static int value(int x, int minDpi, int maxDpi, int base);
    // Where a slider places stored value v, as a share of its travel (0 ... 1).
    Q_INVOKABLE static double ratio(int v, int minDpi, int maxDpi);
    // The layout for `stages` sliders in use (1 ... 8): `offset` of the first column,
    // `sliderSpacing`, `labelSpacing`. Anything else gives the eight-stage layout.
    Q_INVOKABLE static QVariantMap layout(int stages);
};
