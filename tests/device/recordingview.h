// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "deviceview.h"

#include <QStringList>
#include <QThread>

// A view that records the listener's effects in order, with the thread each one arrived on.
class RecordingView : public DeviceView
{
public:
    void stageChanged(int stage) override { record(QStringLiteral("stage %1").arg(stage)); }
    void showNotice(const QString &text) override { record(QStringLiteral("notice '%1'").arg(text)); }
    void deviceRemoved() override { record(QStringLiteral("removed")); }

    QStringList effects;
    QList<QThread *> threads;

private:
    void record(const QString &effect)
    {
        effects << effect;
        threads << QThread::currentThread();
    }
};
