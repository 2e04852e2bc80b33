// SPDX-License-Identifier: GPL-3.0-or-later
#include "wakefd.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

WakeFd::WakeFd()
    : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // Without it no sleeper could ever be woken: a stop would hang the program, so fail loudly.
    if (m_fd < 0)
        qFatal("cannot create an eventfd: %s", std::strerror(errno));
}

WakeFd::~WakeFd()
{
    ::close(m_fd);
}

void WakeFd::signal()
{
    const uint64_t one = 1;
    // Only a counter at its maximum refuses the add, and that one is readable already.
    while (::write(m_fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void WakeFd::drain()
{
    uint64_t count = 0;
    while (::read(m_fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

Readiness waitReadable(int fd, int wakeFd)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
            return Readiness::Gone;
        if (fds[1].revents)
            return Readiness::Woken;
        if (fds[0].revents & POLLIN)
            return Readiness::Readable;
    }
}
