#include "hidapiio.h"

#include <hidapi.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString fromWide(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

class HidApiDevice : public HidDevice
{
public:
    explicit HidApiDevice(hid_device *handle)
        : m_handle(handle)
    {
    }
    ~HidApiDevice() override { hid_close(m_handle); }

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
    QString errorString() const override { return fromWide(hid_error(m_handle)); }

private:
    hid_device *m_handle;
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
    return std::make_unique<HidApiDevice>(handle);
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
