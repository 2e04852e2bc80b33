// SPDX-License-Identifier: GPL-3.0-or-later
#include "hidrawnode.h"

#include "bedlock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// umockdev gives the preloaded program no poll() of its own on the node: the node is a plain file and
// always polls readable. A read on an empty queue therefore waits here, for a report or the end of
// the interface, as a blocking read would, but never longer than this; the program then sees EAGAIN,
// which hidapi takes as its time-out running out and a non-blocking reader as "poll again".
constexpr guint kReadHoldMs = 250;

// The kernel's hidraw buffer: reports arriving at a full queue are dropped.
constexpr size_t kQueueCapacity = 64;

// Allocated once per held read and freed by the timer's destroy notifier, whether the timer fires
// or is removed.
struct HeldRead
{
    HidrawNode *node;
    UMockdevIoctlClient *client;
    // Which hold of the file: a time-out that fires while its read is being answered finds a later
    // hold (or none) and leaves the read alone, which umockdev allows to be answered only once.
    quint64 hold;
};

} // namespace

HidrawNode::HidrawNode(UMockdevTestbed *testbed, int minor)
    : m_testbed(testbed)
    , m_handler(umockdev_ioctl_base_new())
    , m_minor(minor)
{
    // g_autofree frees root at the end of scope, also on the early return below.
    g_autofree gchar *root = umockdev_testbed_get_root_dir(m_testbed);
    m_nodeFile = QByteArray(root) + devnode();
    // this is passed as the user data, and each static callback casts it back to its node.
    g_signal_connect(m_handler, "client-connected", G_CALLBACK(onConnected), this);
    g_signal_connect(m_handler, "handle-ioctl", G_CALLBACK(onIoctl), this);
    g_signal_connect(m_handler, "handle-read", G_CALLBACK(onRead), this);
    g_signal_connect(m_handler, "handle-write", G_CALLBACK(onWrite), this);
    GError *error = nullptr;
    if (!umockdev_testbed_attach_ioctl(m_testbed, devnode().constData(), m_handler, &error)) {
        std::fprintf(stderr, "mousebed: cannot attach the handler of %s: %s\n", devnode().constData(), error->message);
        g_error_free(error);
        return;
    }
    // Every open of the node connects to the handler's socket, also for programs of other users: the
    // node file's own mode is what decides who may open it.
    const QByteArray socket = QByteArray(root) + "/ioctl" + devnode();
    if (::chmod(socket.constData(), 0666) != 0)
        std::fprintf(stderr, "mousebed: chmod %s: %s\n", socket.constData(), std::strerror(errno));
}

HidrawNode::~HidrawNode()
{
    // The reference taken when a transfer was held is dropped here.
    if (m_heldClient)
        g_object_unref(m_heldClient);
    // Each file holds a client reference from onConnected, and a pending timer would call back
    // into this node, so both go.
    for (auto &[client, file] : m_files) {
        if (file.holdTimer)
            g_source_remove(file.holdTimer);
        g_object_unref(client);
    }
    // Disconnecting first keeps umockdev from calling a destroyed node should the handler outlive
    // this unref.
    g_signal_handlers_disconnect_by_data(m_handler, this);
    g_object_unref(m_handler);
}

QByteArray HidrawNode::devnode() const
{
    return "/dev/hidraw" + QByteArray::number(m_minor);
}

bool HidrawNode::bind(HidInterface *interface, quint16 vendorId, quint16 productId)
{
    // The node's directory under the testbed root may not exist yet.
    gchar *directory = g_path_get_dirname(m_nodeFile.constData());
    g_mkdir_with_parents(directory, 0755);
    g_free(directory);
    // The file stays empty: it only marks the node as present and carries its permissions, while
    // every read, write and ioctl goes to the handler.
    const int fd = ::open(m_nodeFile.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "mousebed: cannot make %s: %s\n", m_nodeFile.constData(), std::strerror(errno));
        return false;
    }
    ::close(fd);
    m_interface = interface;
    m_vendorId = vendorId;
    m_productId = productId;
    // A failed chmod fails the whole bind.
    return setMode(0600);
}

void HidrawNode::unbind()
{
    m_interface = nullptr;
    // The new generation makes every file opened before now stale: liveFile refuses it with ENODEV
    // even after a later bind, as a hidraw file of a removed device stays dead.
    ++m_generation;
    ::unlink(m_nodeFile.constData());
    for (auto &[client, file] : m_files) {
        file.reports.clear();
        // A waiting read gets ENODEV now instead of waiting out its time-out.
        if (file.reading)
            failHeldRead(client, file, ENODEV);
    }
    // An armed hold or vanish is dropped so it cannot fire on the next mouse bound to this minor.
    m_onHeld = {};
    m_transfersToVanish = 0;
    m_vanish = {};
    if (UMockdevIoctlClient *held = std::exchange(m_heldClient, nullptr)) {
        // A held transfer is answered with ENODEV and its reference released.
        umockdev_ioctl_client_complete(held, -1, ENODEV);
        g_object_unref(held);
    }
}

bool HidrawNode::setMode(mode_t mode)
{
    if (::chmod(m_nodeFile.constData(), mode) == 0)
        return true;
    std::fprintf(stderr, "mousebed: chmod %s: %s\n", m_nodeFile.constData(), std::strerror(errno));
    return false;
}

int HidrawNode::deliver(const QByteArray &report)
{
    // Closed files are swept first so they are not counted.
    forgetClosedFiles();
    int reached = 0;
    for (auto &[client, file] : m_files) {
        // Stale files are skipped and not counted. A current file counts even when its full queue
        // drops the report: with one waiting reader and one file holding 64 queued reports, both
        // count, 2 is returned, and only the first gets the report.
        if (file.generation != m_generation)
            continue;
        ++reached;
        if (file.reading)
            completeRead(client, file, report);
        else if (file.reports.size() < kQueueCapacity)
            file.reports.push_back(report);
    }
    return reached;
}

void HidrawNode::whenReadWaiting(std::function<void()> done)
{
    forgetClosedFiles();
    for (const auto &[client, file] : m_files) {
        // Only a reader of the current generation counts.
        if (file.reading && file.generation == m_generation) {
            done();
            return;
        }
    }
    // Stored waiters run at the next holdRead.
    m_readWaiters.append(std::move(done));
}

void HidrawNode::onConnected(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self)
{
    const BedGuard guard(bedLock());
    auto *node = static_cast<HidrawNode *>(self);
    node->forgetClosedFiles();
    // A file opened now sees only the reports that arrive from now on.
    node->m_files[client].generation = node->m_interface ? node->m_generation : node->m_generation - 1;
    // The map holds its own reference to the client as key.
    g_object_ref(client);
}

// umockdev 0.17 neither emits client-vanished nor notifies "connected" when a program closes its
// file, but the client then reports itself disconnected: closed files are swept out whenever the
// open ones matter.
void HidrawNode::forgetClosedFiles()
{
    for (auto it = m_files.begin(); it != m_files.end();) {
        // A client that reports itself disconnected is dropped, its timer removed and its
        // reference released.
        if (umockdev_ioctl_client_get_connected(it->first)) {
            ++it;
            continue;
        }
        if (it->second.holdTimer)
            g_source_remove(it->second.holdTimer);
        g_object_unref(it->first);
        it = m_files.erase(it);
    }
}

HidrawNode::OpenFile *HidrawNode::liveFile(UMockdevIoctlClient *client)
{
    const auto it = m_files.find(client);
    // Unknown files, an unbound node and files of an older generation all count as gone.
    if (it == m_files.end() || !m_interface || it->second.generation != m_generation)
        return nullptr;
    return &it->second;
}

gboolean HidrawNode::onIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self)
{
    const BedGuard guard(bedLock());
    auto *node = static_cast<HidrawNode *>(self);
    const gulong request = umockdev_ioctl_client_get_request(client);
    // Only feature set and get requests count as transfers for hold and unplug-at; _IOC_NR ignores
    // the size encoded in the request. Descriptor and info ioctls are always answered directly.
    const bool transfer = _IOC_TYPE(request) == 'H'
        && (_IOC_NR(request) == _IOC_NR(HIDIOCSFEATURE(0)) || _IOC_NR(request) == _IOC_NR(HIDIOCGFEATURE(0)));
    if (!node->liveFile(client))
        umockdev_ioctl_client_complete(client, -1, ENODEV);
    else if (!transfer || !node->interceptTransfer(client, false))
        node->answerIoctl(client);
    // Every path either completes the client or keeps it held, to be completed by
    // releaseHeldTransfer or unbind.
    return TRUE;
}

bool HidrawNode::holdNextTransfer(std::function<void()> held)
{
    // One hold at a time: refused while one is armed or a transfer waits.
    if (m_onHeld || m_heldClient)
        return false;
    m_onHeld = std::move(held);
    return true;
}

bool HidrawNode::releaseHeldTransfer()
{
    UMockdevIoctlClient *client = std::exchange(m_heldClient, nullptr);
    if (!client)
        return false;
    // Checked again: the file may have been closed while its transfer waited.
    if (!liveFile(client))
        umockdev_ioctl_client_complete(client, -1, ENODEV);
    else if (m_heldIsOutput)
        answerOutput(client);
    else
        answerIoctl(client);
    g_object_unref(client);
    return true;
}

void HidrawNode::vanishAtTransfer(int count, std::function<void()> vanish)
{
    m_transfersToVanish = count;
    m_vanish = std::move(vanish);
}

bool HidrawNode::vanishesAt(UMockdevIoctlClient *client)
{
    // 0 means disarmed. With a count of 2, the first transfer lowers it to 1 and goes on, and the
    // second reaches 0 and vanishes.
    if (m_transfersToVanish == 0 || --m_transfersToVanish > 0)
        return false;
    // m_vanish is moved out before the call because the callback unplugs the mouse, and unbind
    // clears m_vanish: calling it in place would destroy the function while it runs. The recursive
    // bed lock lets this unplug run inside the handler.
    std::exchange(m_vanish, {})();
    umockdev_ioctl_client_complete(client, -1, ENODEV);
    return true;
}

bool HidrawNode::interceptTransfer(UMockdevIoctlClient *client, bool output)
{
    // Vanishing is checked first, so a transfer that finds the mouse gone is never held.
    if (vanishesAt(client))
        return true;
    if (!m_onHeld)
        return false;
    // The reference is kept until releaseHeldTransfer or unbind completes the client.
    m_heldClient = static_cast<UMockdevIoctlClient *>(g_object_ref(client));
    m_heldIsOutput = output;
    // Moved out before the call, as with m_vanish, so the function is not destroyed while it runs.
    std::exchange(m_onHeld, {})();
    return true;
}

namespace {

// The memory the ioctl argument points to, copied from the program; written back on completion.
UMockdevIoctlData *argumentOf(UMockdevIoctlClient *client, size_t size)
{
    GError *error = nullptr;
    // Copies size bytes from the program's memory at the argument address.
    UMockdevIoctlData *data = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, &error);
    if (error) {
        std::fprintf(stderr, "mousebed: cannot read an ioctl argument: %s\n", error->message);
        g_error_free(error);
    }
    return data;
}

} // namespace

void HidrawNode::answerIoctl(UMockdevIoctlClient *client)
{
    const gulong request = umockdev_ioctl_client_get_request(client);
    // The request encodes the argument's size; for feature reports this is the buffer length the
    // program passed.
    const size_t size = _IOC_SIZE(request);
    if (_IOC_TYPE(request) != 'H') {
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
        return;
    }
    g_autoptr(UMockdevIoctlData) data = argumentOf(client, size);
    if (!data) {
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    const QByteArray descriptor = m_interface->reportDescriptor();
    switch (_IOC_NR(request)) {
    case _IOC_NR(HIDIOCGRDESCSIZE): {
        // HIDIOCGRDESCSIZE answers with a plain int.
        const int descriptorSize = int(descriptor.size());
        std::memcpy(data->data, &descriptorSize, sizeof descriptorSize);
        umockdev_ioctl_client_complete(client, 0, 0);
        return;
    }
    case _IOC_NR(HIDIOCGRDESC): {
        auto *out = reinterpret_cast<hidraw_report_descriptor *>(data->data);
        // A size above HID_MAX_DESCRIPTOR_SIZE - 1 is refused; otherwise min(requested, actual)
        // bytes are copied, so a short request gets a truncated descriptor.
        if (out->size > HID_MAX_DESCRIPTOR_SIZE - 1) {
            umockdev_ioctl_client_complete(client, -1, EINVAL);
            return;
        }
        std::memcpy(out->value, descriptor.constData(), qMin(size_t(out->size), size_t(descriptor.size())));
        umockdev_ioctl_client_complete(client, 0, 0);
        return;
    }
    case _IOC_NR(HIDIOCGRAWINFO): {
        auto *info = reinterpret_cast<hidraw_devinfo *>(data->data);
        // The struct's fields are signed, hence the __s16 casts of the ids.
        info->bustype = BUS_USB;
        info->vendor = __s16(m_vendorId);
        info->product = __s16(m_productId);
        umockdev_ioctl_client_complete(client, 0, 0);
        return;
    }
    case _IOC_NR(HIDIOCSFEATURE(0)): {
        // The whole buffer of size bytes goes to the interface, report ID in byte 0.
        const QByteArray report(reinterpret_cast<const char *>(data->data), int(size));
        if (m_interface->setFeature(report))
            umockdev_ioctl_client_complete(client, glong(size), 0);
        else
            umockdev_ioctl_client_complete(client, -1, EPIPE);
        return;
    }
    case _IOC_NR(HIDIOCGFEATURE(0)): {
        const QByteArray report = m_interface->getFeature(QByteArray(reinterpret_cast<const char *>(data->data), int(size)));
        if (report.isEmpty()) {
            umockdev_ioctl_client_complete(client, -1, EPIPE);
            return;
        }
        // The reply overwrites the start of the buffer, and its length is the result the program
        // sees.
        std::memcpy(data->data, report.constData(), size_t(report.size()));
        umockdev_ioctl_client_complete(client, report.size(), 0);
        return;
    }
    default:
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
    }
}

gboolean HidrawNode::onRead(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self)
{
    const BedGuard guard(bedLock());
    auto *node = static_cast<HidrawNode *>(self);
    OpenFile *file = node->liveFile(client);
    if (!file) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
    } else if (node->vanishesAt(client)) {
        return TRUE;
    } else if (!file->reports.empty()) {
        // Queued reports are served oldest first, without waiting.
        const QByteArray report = file->reports.front();
        file->reports.pop_front();
        node->completeRead(client, *file, report);
    } else {
        // On an empty queue the read waits for a report, unbind, or its time-out.
        node->holdRead(client, *file);
    }
    return TRUE;
}

gboolean HidrawNode::onWrite(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self)
{
    const BedGuard guard(bedLock());
    auto *node = static_cast<HidrawNode *>(self);
    if (!node->liveFile(client))
        umockdev_ioctl_client_complete(client, -1, ENODEV);
    else if (!node->interceptTransfer(client, true))
        node->answerOutput(client);
    return TRUE;
}

void HidrawNode::answerOutput(UMockdevIoctlClient *client)
{
    UMockdevIoctlData *data = umockdev_ioctl_client_get_arg(client);
    // Every byte written goes to the interface, and success returns that count.
    if (m_interface->output(QByteArray(reinterpret_cast<const char *>(data->data), data->data_len)))
        umockdev_ioctl_client_complete(client, data->data_len, 0);
    else
        umockdev_ioctl_client_complete(client, -1, EPIPE);
}

void HidrawNode::holdRead(UMockdevIoctlClient *client, OpenFile &file)
{
    file.reading = true;
    // Each hold gets a new number, so a timer from an earlier hold matches nothing.
    ++file.hold;
    file.holdTimer = g_timeout_add_full(
        G_PRIORITY_DEFAULT, kReadHoldMs,
        [](gpointer data) -> gboolean {
            const BedGuard guard(bedLock());
            const auto *held = static_cast<HeldRead *>(data);
            const auto it = held->node->m_files.find(held->client);
            // The read fails only if it is still waiting in this same hold.
            if (it != held->node->m_files.end() && it->second.reading && it->second.hold == held->hold) {
                // Zeroed first: returning G_SOURCE_REMOVE ends the source itself, so failHeldRead
                // must not remove it again.
                it->second.holdTimer = 0;
                held->node->failHeldRead(held->client, it->second, EAGAIN);
            }
            return G_SOURCE_REMOVE;
        },
        new HeldRead{this, client, file.hold}, [](gpointer data) { delete static_cast<HeldRead *>(data); });
    // Waiters are taken out before they run, so one added meanwhile waits for the next held read.
    const QList<std::function<void()>> waiters = std::exchange(m_readWaiters, {});
    for (const std::function<void()> &done : waiters)
        done();
}

void HidrawNode::completeRead(UMockdevIoctlClient *client, OpenFile &file, const QByteArray &report)
{
    // The timer is removed first so it cannot fail a read that is already answered.
    if (file.holdTimer)
        g_source_remove(std::exchange(file.holdTimer, 0));
    file.reading = false;
    UMockdevIoctlData *data = umockdev_ioctl_client_get_arg(client);
    // The report is cut to the program's buffer: an 8-byte report read into 5 bytes returns 5.
    const int length = qMin(data->data_len, int(report.size()));
    std::memcpy(data->data, report.constData(), size_t(length));
    umockdev_ioctl_client_complete(client, length, 0);
}

void HidrawNode::failHeldRead(UMockdevIoctlClient *client, OpenFile &file, int error)
{
    if (file.holdTimer)
        g_source_remove(std::exchange(file.holdTimer, 0));
    file.reading = false;
    umockdev_ioctl_client_complete(client, -1, error);
}
