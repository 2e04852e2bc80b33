// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "deviceoperations.h"
#include "deviceview.h"
#include "linkfixture.h"
#include "settingsstore.h"
#include "storefixture.h"

// Answers the getters with fixed reply bytes r1 ... r4 and echoes every other command.
class ReplyingFirmware : public VirtualFirmware
{
public:
    void command(const QByteArray &block, QByteArray &reply, QByteArray &input) override
    {
        VirtualFirmware::command(block, reply, input);
        if (uchar(block.at(0)) & 0x80) {
            reply.replace(1, 4, replies);
            seal(reply);
        }
    }
    QByteArray replies = QByteArray(4, '\0');
};

// Device operations on a virtual mouse in virtual time, over a temporary data root whose first
// profile carries factory entries that name their position (0x10 + p, 0x20 + p, ...).
struct DeviceOpsFixture : public DeviceView
{
    explicit DeviceOpsFixture(const QString &family, bool gun = true)
        : link(modelOf(family))
    {
        QByteArray profile = "[mouseFwKeyMatrix]\n";
        for (int p = 0; p < 16; ++p)
            profile += QStringLiteral("%1=%2, %3, %4, %5\n").arg(p).arg(0x10 + p).arg(0x20 + p).arg(0x30 + p).arg(0x40 + p).toUtf8();
        files.write("modules/setting/p1.bin", profile);
        store = std::make_unique<SettingsStore>(files.root());
        ops = std::make_unique<DeviceOperations>(link.hid, *store);
        link.setCaps(family, gun);
        // The lighting the fixture's settings describe: a full colour table, not the 553 variant.
        setLighting(true, false);
        auto replying = std::make_unique<ReplyingFirmware>();
        firmware = replying.get();
        link.mouse.setFirmware(std::move(replying));
        link.hid.setView(this);
    }
    ~DeviceOpsFixture() override { link.hid.setView(nullptr); }

    static VirtualMouseModel modelOf(const QString &family)
    {
        VirtualMouseModel model;
        model.family = family;
        return model;
    }

    // The command blocks the mouse received, first four bytes: "12 01 40 08".
    QStringList heads() const
    {
        QStringList list;
        for (const VirtualCommand &c : link.mouse.commands())
            list << QString::fromLatin1(c.block.left(4).toHex(' ').toUpper());
        return list;
    }
    QString block(int i) const { return QString::fromLatin1(link.mouse.commands().value(i).block.toHex(' ').toUpper()); }
    QByteArray data(int i) const { return link.mouse.commands().value(i).data; }
    // Four bytes of a sent block from offset.
    static QString bytes(const QByteArray &data, int offset, int length = 4)
    {
        return QString::fromLatin1(data.mid(offset, length).toHex(' ').toUpper());
    }

    // The lighting hardware of the mouse: a full colour table, and the 553 variant.
    void setLighting(bool colourful, bool variant)
    {
        DeviceCaps caps = link.hid.deviceCaps();
        caps.isColorful = colourful;
        caps.is55328 = variant;
        link.hid.setDeviceCaps(caps);
    }

    void stageChanged(int) override {}
    void showNotice(const QString &) override {}
    void deviceRemoved() override {}

    StoreFixture files;
    LinkFixture link;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<DeviceOperations> ops;
    ReplyingFirmware *firmware = nullptr;
};
