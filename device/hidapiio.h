// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hidio.h"

#include <QMutex>

// HidIo over hidapi's hidraw backend. Opens may come from the GUI thread and the event listener
// at once.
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
