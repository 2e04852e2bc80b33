// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>

// umockdev answers the programs' opens, reads, writes and ioctls on a thread of its own, while the
// bed's control lines and the read time-outs run on the main thread; both change the same nodes and
// mice. Every entry from either side holds this lock, so that the bed changes as one at a time, as
// the kernel's driver would. Recursive: an answer can unplug the mouse (a staged vanish).
inline std::recursive_mutex &bedLock()
{
    static std::recursive_mutex lock;
    return lock;
}

using BedGuard = std::lock_guard<std::recursive_mutex>;
