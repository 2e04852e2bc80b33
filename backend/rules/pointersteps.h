// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The system settings dialog's rules: slider positions to the desktop's 0 ... 10 steps and the wheel
// lines field's value.
class PointerSteps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr int kMinPosition = 3;
    static constexpr int kMaxPosition = 337;
    static constexpr int kMaxLines = 100;
    static constexpr int kOneScreen = 1000;

    Q_INVOKABLE static int stepOf(int position);
    // Lines per notch from the field's text: empty, unreadable or below 1 gives 1.
    Q_INVOKABLE static int linesOf(const QString &text);
    Q_INVOKABLE static bool isOneScreen(int stored);
    Q_INVOKABLE static int scrollValue(bool oneScreen, const QString &linesText);
};
