// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// How long a desktop's settings tool may take before the caller gives up on it; the window waits
// for it, so a hung tool must not hold it longer than this.
constexpr int kDesktopToolTimeoutMs = 5000;

// Runs program with arguments and waits at most timeoutMs. Its standard output, or nothing (logged)
// when it could not start, did not finish in time (it is killed), crashed or exited non-zero.
std::optional<QByteArray> runDesktopTool(const QString &program, const QStringList &arguments,
                                         int timeoutMs = kDesktopToolTimeoutMs);
