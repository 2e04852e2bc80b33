#pragma once

#include "hidio.h"

// HidIo over hidapi's hidraw backend.
class HidApiIo : public HidIo
{
public:
    HidApiIo();
    ~HidApiIo() override;

    QList<HidInterfaceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    std::unique_ptr<HidDevice> open(const QByteArray &path) override;
    QString lastError() const override { return m_lastError; }
    bool lastOpenDenied() const override { return m_denied; }

private:
    QString m_lastError;
    bool m_denied = false;
};
