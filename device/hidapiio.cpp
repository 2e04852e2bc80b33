// SPDX-License-Identifier: GPL-3.0-or-later
#include "hidapiio.h"

#include "wakefd.h"

#include <hidapi.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString fromWide(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

class HidApiDevice : public HidDevice
{
public:
    HidApiDevice(hid_device *handle, const QByteArray &path)
        : m_handle(handle)
        , m_path(path)
    {
    }
    ~HidApiDevice() override
    {
        if (m_node >= 0)
            ::close(m_node);
        hid_close(m_handle);
    }

    int sendFeatureReport(const uchar *data, int length) override
    {
        return hid_send_feature_report(m_handle, data, size_t(length));
    }
    int getFeatureReport(uchar *data, int length) override
    {
        return hid_get_feature_report(m_handle, data, size_t(length));
    }
    int write(const uchar *data, int length) override { return hid_write(m_handle, data, size_t(length)); }
    int read(uchar *data, int length, int timeoutMs) override
    {
        return hid_read_timeout(m_handle, data, size_t(length), timeoutMs);
    }
    // hidapi's reads cannot be woken, so the sleeping read goes to the hidraw node (the path the
    // hidraw backend enumerates) through a descriptor of its own, which poll() watches.
    int readOrWake(uchar *data, int length, int wakeFd) override
    {
        if (m_node < 0 && !openNode())
            return -1;
        for (;;) {
            switch (waitReadable(m_node, wakeFd)) {
            case Readiness::Woken:
                return 0;
            case Readiness::Gone:
                m_nodeError = QStringLiteral("%1 went away").arg(QString::fromLocal8Bit(m_path));
                return -1;
            case Readiness::Readable:
                break;
            }
            const ssize_t got = ::read(m_node, data, size_t(length));
            if (got >= 0)
                return int(got);
            if (errno != EAGAIN && errno != EINTR) {
                m_nodeError = QStringLiteral("read %1: %2").arg(QString::fromLocal8Bit(m_path),
                                                                QString::fromLocal8Bit(std::strerror(errno)));
                return -1;
            }
        }
    }
    QString errorString() const override
    {
        return m_nodeError.isEmpty() ? fromWide(hid_error(m_handle)) : m_nodeError;
    }

private:
    bool openNode()
    {
        m_node = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_node < 0)
            m_nodeError = QStringLiteral("cannot open %1: %2").arg(QString::fromLocal8Bit(m_path),
                                                                   QString::fromLocal8Bit(std::strerror(errno)));
        return m_node >= 0;
    }

    hid_device *m_handle;
    QByteArray m_path;
    int m_node = -1;
    QString m_nodeError;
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
    hid_device_info *list = hid_enumerate(vendorId, productId);
    for (hid_device_info *it = list; it; it = it->next)
        found.append({QByteArray(it->path), it->vendor_id, it->product_id, it->usage_page, it->usage});
    hid_free_enumeration(list);
    return found;
}

std::unique_ptr<HidDevice> HidApiIo::open(const QByteArray &path)
{
    errno = 0;
    hid_device *handle = hid_open_path(path.constData());
    const int openErrno = errno;
    QMutexLocker lock(&m_mutex);
    if (!handle) {
        // hidapi does not say why an open failed; a node that exists but is not ours to write is the
        // usual case on Linux (no udev rule), and the user needs to hear that one plainly.
        m_denied = openErrno == EACCES || openErrno == EPERM
                   || (::access(path.constData(), F_OK) == 0 && ::access(path.constData(), R_OK | W_OK) != 0);
        m_lastError = m_denied ? QStringLiteral("permission denied on %1").arg(QString::fromLocal8Bit(path))
                               : QStringLiteral("cannot open %1: %2")
                                     .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(std::strerror(openErrno)));
        return nullptr;
    }
    m_denied = false;
    m_lastError.clear();
    hid_set_nonblocking(handle, 0);
    return std::make_unique<HidApiDevice>(handle, path);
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
