#pragma once

#include "deviceview.h"

#include <QStringList>
#include <QThread>

// A view that answers the family questions as told and records the listener's effects in order,
// with the thread each one arrived on.
class RecordingView : public DeviceView
{
public:
    QString icType() const override { return family; }
    bool isGun() const override { return gun; }

    void stageChanged(int stage) override { record(QStringLiteral("stage %1").arg(stage)); }
    void showNotice(const QString &text) override { record(QStringLiteral("notice '%1'").arg(text)); }
    void deviceRemoved() override { record(QStringLiteral("removed")); }

    QString family = QStringLiteral("553");
    bool gun = false;
    QStringList effects;
    QList<QThread *> threads;

private:
    void record(const QString &effect)
    {
        effects << effect;
        threads << QThread::currentThread();
    }
};
