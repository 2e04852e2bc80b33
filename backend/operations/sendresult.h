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
    // Every command was taken, but what they changed could not be stored (why: the store's reason).
    static SendResult notStored(const QString &why)
    {
        SendResult result = failed(QStringLiteral("sent, but not stored: ") + why);
        result.m_storeError = why;
        return result;
    }
    // Done when sent, otherwise failed with "<step> not taken".
    static SendResult step(bool sent, const QString &step)
    {
        return sent ? done() : failed(step + QStringLiteral(" not taken"));
    }

    bool ok() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    // Why a change that was made could not be stored; empty unless notStored.
    QString storeError() const { return m_storeError; }

private:
    QString m_failure;
    QString m_storeError;
};
