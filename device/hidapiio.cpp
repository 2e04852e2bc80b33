// SPDX-License-Identifier: GPL-3.0-or-later
#include "hidapiio.h"

#include "wakefd.h"

#include <hidapi.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// hidraw answers a feature report with EPIPE while the device is still busy with the last one; the
// report is asked again, as hidapi's hidraw backend does.
constexpr int kFeatureAttempts = 50;

QString systemError(const char *what, const QByteArray &path, int error)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), QString::fromLocal8Bit(path),
                                           QString::fromLocal8Bit(std::strerror(error)));
}

// One opened hidraw node: the reports go through the node's own calls, as in hidapi's hidraw backend.
class HidrawDevice : public HidDevice
{
public:
    HidrawDevice(int fd, const QByteArray &path)
        : m_fd(fd)
        , m_path(path)
    {
    }
    ~HidrawDevice() override
    {
        if (m_node >= 0)
            ::close(m_node);
        ::close(m_fd);
    }

    int sendFeatureReport(const uchar *data, int length) override
    {
        int sent = -1;
        for (int attempt = 0; attempt < kFeatureAttempts; ++attempt) {
            sent = ::ioctl(m_fd, HIDIOCSFEATURE(length), data);
            if (sent >= 0 || errno != EPIPE)
                break;
        }
        return failedIf(sent, "feature report to");
    }
    int getFeatureReport(uchar *data, int length) override
    {
        return failedIf(::ioctl(m_fd, HIDIOCGFEATURE(length), data), "feature report from");
    }
    int write(const uchar *data, int length) override
    {
        return failedIf(int(::write(m_fd, data, size_t(length))), "output report to");
    }
    int read(uchar *data, int length, int timeoutMs) override
    {
        pollfd watched{m_fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, timeoutMs);
        if (ready == 0)
            return 0;
        if (ready < 0)
            return failedIf(-1, "waiting for");
        if (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            m_error = QStringLiteral("%1 went away").arg(QString::fromLocal8Bit(m_path));
            return -1;
        }
        const ssize_t got = ::read(m_fd, data, size_t(length));
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return 0;
        return failedIf(int(got), "input report from");
    }
    // The blocking descriptor cannot be woken, so the sleeping read has a non-blocking descriptor of
    // its own on the same node, which poll() watches beside the wake descriptor.
    int readOrWake(uchar *data, int length, int wakeFd) override
    {
        if (m_node < 0 && !openNode())
            return -1;
        for (;;) {
            switch (waitReadable(m_node, wakeFd)) {
            case Readiness::Woken:
                return 0;
            case Readiness::Gone:
                m_error = QStringLiteral("%1 went away").arg(QString::fromLocal8Bit(m_path));
                return -1;
            case Readiness::Readable:
                break;
            }
            const ssize_t got = ::read(m_node, data, size_t(length));
            if (got >= 0)
                return int(got);
            if (errno != EAGAIN && errno != EINTR)
                return failedIf(-1, "input report from");
        }
    }
    QString errorString() const override { return m_error; }

private:
    // result, with the error of a failed call (-1) kept for errorString().
    int failedIf(int result, const char *what)
    {
        if (result < 0)
            m_error = systemError(what, m_path, errno);
        return result;
    }
    bool openNode()
    {
        m_node = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_node < 0)
            m_error = systemError("cannot open", m_path, errno);
        return m_node >= 0;
    }

    int m_fd;
    QByteArray m_path;
    int m_node = -1;
    QString m_error;
};

} // namespace

HidApiIo::HidApiIo()
{
    hid_init();
}

HidApiIo::~HidApiIo()
{
    hid_exit();
}

QList<HidInterfaceInfo> HidApiIo::enumerate(quint16 vendorId, quint16 productId)
{
    QList<HidInterfaceInfo> found;
    QMutexLocker lock(&m_mutex);
    hid_device_info *list = hid_enumerate(vendorId, productId);
    for (hid_device_info *it = list; it; it = it->next)
        found.append({QByteArray(it->path), it->vendor_id, it->product_id, it->usage_page, it->usage});
    hid_free_enumeration(list);
    return found;
}

std::unique_ptr<HidDevice> HidApiIo::open(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    int size = 0;
    const bool answers = fd >= 0 && ::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0;
    const int openErrno = errno;
    QMutexLocker lock(&m_mutex);
    if (!answers) {
        if (fd >= 0)
            ::close(fd);
        // A node that exists but is not ours to write is the usual failure on Linux (no udev rule),
        // and the user needs to hear that one plainly.
        m_denied = openErrno == EACCES || openErrno == EPERM
                   || (::access(path.constData(), F_OK) == 0 && ::access(path.constData(), R_OK | W_OK) != 0);
        m_lastError = m_denied ? QStringLiteral("permission denied on %1").arg(QString::fromLocal8Bit(path))
                               : systemError("cannot open", path, openErrno);
        return nullptr;
    }
    m_denied = false;
    m_lastError.clear();
    return std::make_unique<HidrawDevice>(fd, path);
}

QString HidApiIo::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

bool HidApiIo::lastOpenDenied() const
{
    QMutexLocker lock(&m_mutex);
    return m_denied;
}
