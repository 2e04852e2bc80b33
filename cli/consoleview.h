// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "deviceview.h"

#include <QTextStream>
#include <atomic>

// The device link's view in a terminal: a stage change and its notice become one line, a removal
// one line and the end of the event loop.
class ConsoleView : public DeviceView
{
public:
    explicit ConsoleView(QTextStream &out);

    void stageChanged(int stage) override;
    void showNotice(const QString &text) override;
    void deviceRemoved() override;

    bool removed() const { return m_removed; }
    int stagesShown() const { return m_stagesShown.load(); }

private:
    QTextStream &m_out;
    int m_stage = 0;
    bool m_removed = false;
    std::atomic<int> m_stagesShown{0};
};
