// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QTest>

// Declares a warning the code under test must give, `times` times: the test fails without it, and
// it stays out of the log.
inline void expectWarning(const QString &pattern, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption));
}

// Declares a failure the code under test must log in its debug line, `times` times: one it also
// returns to its caller, who tells the person.
inline void expectDebug(const QString &pattern, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption));
}
