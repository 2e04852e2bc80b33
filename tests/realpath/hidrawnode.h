// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hidinterface.h"

#include <QByteArray>
#include <QList>
#include <deque>
#include <functional>
#include <map>
#include <sys/types.h>
#include <umockdev.h>

// One hidraw minor as the kernel's hidraw driver keeps it: /dev/hidrawN of whatever interface is
// bound to it now, with a report queue per open file. The node's ioctl handler stays attached to the
// testbed for the bed's life, so the minor can be bound again after an unplug, as the kernel hands
// the lowest free minor to the next interface.
class HidrawNode
{
public:
    HidrawNode(UMockdevTestbed *testbed, int minor);
    ~HidrawNode();
    HidrawNode(const HidrawNode &) = delete;
    HidrawNode &operator=(const HidrawNode &) = delete;

    int minor() const { return m_minor; }
    QByteArray devnode() const;
    bool isBound() const { return m_interface != nullptr; }

    // The driver takes the interface: the node file appears with mode 0600, as without udev rules.
    // False with the reason on standard error when the file cannot be made.
    bool bind(HidInterface *interface, quint16 vendorId, quint16 productId);
    // The interface went away: the node file goes, and every file still open fails with ENODEV.
    void unbind();
    bool setMode(mode_t mode);

    // An input report of the device, queued for each file open now, as the driver does. Returns how
    // many files it reached.
    int deliver(const QByteArray &report);
    // Calls done once a read waits on the node: at once when one waits now.
    void whenReadWaiting(std::function<void()> done);

    // The transfers a program starts on the node (feature and output reports). The next one can be
    // left unanswered until releaseHeldTransfer(), as by a device that is slow to take it; held is
    // called once it waits. False when one is held or armed already.
    bool holdNextTransfer(std::function<void()> held);
    // False when no transfer is held.
    bool releaseHeldTransfer();
    // The count-th transfer from now (1: the next one; reads count too) calls vanish before it is
    // answered, which takes the device away under it, as a cable pulled in the middle of an operation.
    void vanishAtTransfer(int count, std::function<void()> vanish);

private:
    struct OpenFile
    {
        quint64 generation = 0;
        std::deque<QByteArray> reports;
        bool reading = false;
        // How many reads were held; the one held now is the last.
        quint64 hold = 0;
        guint holdTimer = 0;
    };

    static void onConnected(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self);
    static gboolean onIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self);
    static gboolean onRead(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self);
    static gboolean onWrite(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self);

    // The open file of client, or nullptr when its interface has gone since it was opened.
    OpenFile *liveFile(UMockdevIoctlClient *client);
    void forgetClosedFiles();
    // Whether the transfer of client is the one the device vanishes at (it then failed).
    bool vanishesAt(UMockdevIoctlClient *client);
    // Whether a test's hold or vanish took the transfer of client; otherwise it is answered now.
    bool interceptTransfer(UMockdevIoctlClient *client, bool output);
    void answerIoctl(UMockdevIoctlClient *client);
    void answerOutput(UMockdevIoctlClient *client);
    void holdRead(UMockdevIoctlClient *client, OpenFile &file);
    void completeRead(UMockdevIoctlClient *client, OpenFile &file, const QByteArray &report);
    void failHeldRead(UMockdevIoctlClient *client, OpenFile &file, int error);

    UMockdevTestbed *m_testbed;
    UMockdevIoctlBase *m_handler;
    int m_minor;
    QByteArray m_nodeFile;
    HidInterface *m_interface = nullptr;
    quint16 m_vendorId = 0;
    quint16 m_productId = 0;
    // Bumped by every unbind: files opened before it belong to an interface that is gone.
    quint64 m_generation = 0;
    std::map<UMockdevIoctlClient *, OpenFile> m_files;
    QList<std::function<void()>> m_readWaiters;
    std::function<void()> m_onHeld;
    UMockdevIoctlClient *m_heldClient = nullptr;
    bool m_heldIsOutput = false;
    int m_transfersToVanish = 0;
    std::function<void()> m_vanish;
};
