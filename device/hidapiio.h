// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hidio.h"

#include <QMutex>

// HidIo on Linux: hidapi's hidraw backend finds the mice (hid_enumerate), and the nodes it names are
// opened and spoken to through the hidraw calls themselves, as that backend does. Its own open
// (hidapi 0.13, Debian 12) writes into the device it has just freed when the node does not answer
// its first question, as when the mouse is pulled out at that moment, and the program crashes.
// Listings may come from the GUI thread, the link worker and the event listener at once; hidapi
// keeps their error in one global string, so they take turns (m_mutex).
class HidApiIo : public HidIo
{
public:
    HidApiIo();
    ~HidApiIo() override;

    QList<HidInterfaceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    std::unique_ptr<HidDevice> open(const QByteArray &path) override;
    QString lastError() const override;
    bool lastOpenDenied() const override;

private:
    mutable QMutex m_mutex;
    QString m_lastError;
    bool m_denied = false;
};
