#pragma once

#include "deviceview.h"

#include <QTextStream>
#include <atomic>

// The device link's view in a terminal: the family and recoil capability come from the caller, a
// stage change and its notice become one line, a removal one line and the end of the event loop.
class ConsoleView : public DeviceView
{
public:
    ConsoleView(QTextStream &out, const QString &icType, bool isGun);

    QString icType() const override { return m_icType; }
    bool isGun() const override { return m_isGun; }
    void stageChanged(int stage) override;
    void showNotice(const QString &text) override;
    void deviceRemoved() override;

    bool removed() const { return m_removed; }
    int stagesShown() const { return m_stagesShown.load(); }

private:
    QTextStream &m_out;
    QString m_icType;
    bool m_isGun;
    int m_stage = 0;
    bool m_removed = false;
    std::atomic<int> m_stagesShown{0};
};
