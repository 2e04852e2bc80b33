// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// The lighting panel's rules: which modes a device offers, which step rows each mode shows, which
// colour blocks are visible, the colour bar's position <-> colour mapping and the 24-value colour
// list the profile stores and the mouse receives. Positions on the bar are shares of the marker's
// travel (0 ... 1); the panel knows its own pixels.
class LightRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr int kBlocks = 8;
    // The colour ramp's resolution: six hue segments of 30 steps, then red, white on the last step.
    static constexpr int kRampSteps = 183;
    static constexpr int kLoopRow = 4;       // the row the one-colour-loop device's rules refer to

    // Text slots of the mode rows, in row order.
    Q_INVOKABLE static QVariantList modeSlots(bool colourful, bool is55328);
    Q_INVOKABLE static bool showsSpeed(int row, bool is55328);
    Q_INVOKABLE static bool showsBrightness(int row, bool is55328);
    // Step values choosing `row` sets: -1 leaves the step as it is.
    Q_INVOKABLE static int speedOnChoice(int row, bool is55328);
    Q_INVOKABLE static int brightnessOnChoice(int row, bool is55328);
    Q_INVOKABLE static bool colourEditable(int row);
    Q_INVOKABLE static bool blockVisible(int block, int dpiCount, bool colourful, bool is55328,
                                         int row);
    Q_INVOKABLE static QString stepLabel(int step);

    // Colour with the marker at `share` of the bar (clamped to 0 ... 1), as "#rrggbb".
    Q_INVOKABLE static QString colourAt(double share);
    // Where the marker stands for a colour, as a share of the bar; colours off the hue ring sit at
    // the left end.
    Q_INVOKABLE static double positionOf(const QString &colour);
    Q_INVOKABLE static QString colourOf(int r, int g, int b);

    Q_INVOKABLE static QStringList defaultColours();
    // Eight "#rrggbb" blocks from the stored 24 values; a short or damaged list keeps the defaults
    // for the blocks it lacks.
    Q_INVOKABLE static QStringList blockColours(const QVariantList &values);
    // The 24 values to store and send. The one-colour-loop device lights its eighth colour only in
    // the loop mode, so elsewhere it goes out dark.
    Q_INVOKABLE static QVariantList colourValues(const QStringList &blocks, bool is55328, int mode);
};
