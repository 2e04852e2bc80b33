// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMutex>

// The transfers one virtual mouse saw, kept for comparing whole test runs: with OSPRA_WIRE_RECORD
// naming a file, each mouse appends its transfers there as one block when it goes away, in the
// wire trace's line format without the times (which differ between runs). Without the variable it
// records nothing.
class WireRecording
{
public:
    WireRecording();
    ~WireRecording();
    WireRecording(const WireRecording &) = delete;
    WireRecording &operator=(const WireRecording &) = delete;

    void transfer(const char *kind, const uchar *data, int length);

private:
    QByteArray m_fileName;
    QMutex m_mutex;
    QByteArray m_lines;
};
