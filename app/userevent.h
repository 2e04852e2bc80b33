// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>

// The event the main window posts to itself to run the UI once the event loop has caught up.
class UserEvent : public QEvent
{
public:
    static constexpr QEvent::Type kType = QEvent::User;  // 1000
    static constexpr int kRunUI = 2177;

    explicit UserEvent(int value)
        : QEvent(kType)
        , m_value(value)
    {
    }
    int value() const { return m_value; }

private:
    int m_value;
};
