// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The DPI panel's arithmetic: stage values from the upright sliders' handle positions and back. The
// positions are shares of a slider's travel (0 ... 1); the panel knows its own pixels.
class DpiScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int maxStages READ maxStages CONSTANT)

public:
    using QObject::QObject;

    static constexpr int kMaxStages = 8;

    static int maxStages() { return kMaxStages; }

    // The value with the handle at `share` of its travel: a multiple of `base` between minDpi and
    // maxDpi.
    Q_INVOKABLE static int value(double share, int minDpi, int maxDpi, int base);
    // Where a slider places stored value v, as a share of its travel (0 ... 1).
    Q_INVOKABLE static double ratio(int v, int minDpi, int maxDpi);
};
