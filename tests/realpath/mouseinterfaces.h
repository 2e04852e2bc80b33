// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicedescriptor.h"
#include "hidinterface.h"

#include <QStringList>
#include <memory>

class FamilyFirmware;
class HidrawNode;

// The command interface of the mouse: 8-byte command blocks in feature reports, answered by the
// project's firmware model of the family; a query's data comes back as input reports, the data of a
// setter goes out as output reports.
class CommandInterface : public HidInterface
{
public:
    CommandInterface(const DeviceDescriptor &entry, const QString &family);
    ~CommandInterface() override;

    // Where the interface's input reports go while it is plugged; nullptr while it is not.
    void setNode(HidrawNode *node) { m_node = node; }
    // What the firmware keeps, one line a value.
    QStringList memory() const;

    QByteArray reportDescriptor() const override;
    bool setFeature(const QByteArray &report) override;
    QByteArray getFeature(const QByteArray &request) override;
    bool output(const QByteArray &report) override;

private:
    DeviceDescriptor m_entry;
    uchar m_secrecyCode[8] = {};
    std::unique_ptr<FamilyFirmware> m_firmware;
    QByteArray m_lastBlock;  // plain
    QByteArray m_reply;      // plain, 8 bytes once a command came
    HidrawNode *m_node = nullptr;
};

// The event interface: 4-byte input reports when a DPI stage button is pressed; it takes no reports.
class EventInterface : public HidInterface
{
public:
    explicit EventInterface(const DeviceDescriptor &entry);

    void setNode(HidrawNode *node) { m_node = node; }
    // Sends the report of a press of stage to every file open on the node; how many it reached.
    int pressStage(int stage);

    QByteArray reportDescriptor() const override;
    bool setFeature(const QByteArray &) override { return false; }
    QByteArray getFeature(const QByteArray &) override { return {}; }
    bool output(const QByteArray &) override { return false; }

private:
    DeviceDescriptor m_entry;
    HidrawNode *m_node = nullptr;
};
