// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A descriptor that one thread makes readable to wake another out of poll(): an eventfd whose
// count stays set until drained, so a signal sent before the sleeper reaches poll() is not lost.
class WakeFd
{
public:
    WakeFd();
    ~WakeFd();
    WakeFd(const WakeFd &) = delete;
    WakeFd &operator=(const WakeFd &) = delete;

    int fd() const { return m_fd; }
    void signal();
    void drain();

private:
    int m_fd;
};

enum class Readiness { Readable, Woken, Gone };

// Sleeps until fd has data (Readable), wakeFd is readable (Woken) or fd hangs up or fails (Gone).
// An interrupted sleep goes on sleeping. Gone wins over Readable: a removed device has nothing left
// worth reading.
Readiness waitReadable(int fd, int wakeFd);
