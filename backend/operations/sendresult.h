// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What an operation of one or more device commands achieved. A failed one says which step the
// mouse did not take ("key matrix 2 of 4 not taken"); the steps after it were not sent.
class SendResult
{
public:
    static SendResult done() { return SendResult(); }
    static SendResult failed(const QString &failure)
    {
        SendResult result;
        result.m_failure = failure;
        return result;
    }
    // Done when sent, otherwise failed with "<step> not taken".
    static SendResult step(bool sent, const QString &step)
    {
        return sent ? done() : failed(step + QStringLiteral(" not taken"));
    }

    bool ok() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

private:
    QString m_failure;
};
