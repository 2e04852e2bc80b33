// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles.h"
#include "deviceopsfixture.h"
#include "pointersettings.h"
#include "profileoperations.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// Writes down what reaches the desktop: "speed 6;".
class RecordingPointer : public PointerSettings
{
public:
    QString log;

protected:
    bool setCursorSpeed(int speed) override { return note(QStringLiteral("speed %1;").arg(speed)); }
    bool setDoubleClickTime(uint ms) override { return note(QStringLiteral("double-click %1;").arg(ms)); }
    bool setWheelScrollLines(uint lines) override { return note(QStringLiteral("wheel %1;").arg(lines)); }

private:
    bool note(const QString &text)
    {
        log += text;
        return true;
    }
};

// The profile operations on a virtual mouse of a family, with the recoil functions and a full colour
// table, over a temporary data root holding the shipped settings, profiles and recoil table.
struct ProfileOpsFixture : public DeviceView
{
    explicit ProfileOpsFixture(const QString &family)
        : link(DeviceOpsFixture::modelOf(family))
    {
        for (const char *folder : {"setting", "gun"}) {
            const QString to = root.filePath(QStringLiteral("modules/") + QLatin1String(folder));
            QDir().mkpath(to);
            QDirIterator files(QStringLiteral(OSPRA_MODULES_DIR "/") + QLatin1String(folder), QDir::Files);
            while (files.hasNext()) {
                files.next();
                QFile::copy(files.filePath(), to + QLatin1Char('/') + files.fileName());
            }
        }
        QDir().mkpath(root.filePath(QStringLiteral("modules/macro")));
        data = std::make_unique<DataFiles>(root.path());
        ops = std::make_unique<DeviceOperations>(link.hid, data->store);
        profile = std::make_unique<ProfileOperations>(*ops, *data, [this] { return &pointer; });
        DeviceCaps caps;
        caps.icType = family;
        caps.isGun = true;
        caps.isColorful = true;
        caps.sensorType = QStringLiteral("3360");
        link.hid.setDeviceCaps(caps);
        link.hid.setView(this);
    }
    ~ProfileOpsFixture() override { link.hid.setView(nullptr); }

    // Every settings, macro and recoil file, by path: what a failed action must leave as it was.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> all;
        QDirIterator it(root.filePath(QStringLiteral("modules")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            file.open(QIODevice::ReadOnly);
            all.insert(it.filePath(), file.readAll());
        }
        return all;
    }

    // Transfers on the command interface so far, as a staged fault counts them.
    int transfers() const
    {
        int count = 0;
        for (const QString &line : link.wire()) {
            for (const char *kind : {"set-feature ", "get-feature ", "write ", "read "})
                count += line.startsWith(QLatin1String(kind)) ? 1 : 0;
        }
        return count;
    }

    void stageChanged(int) override {}
    void showNotice(const QString &) override {}
    void deviceRemoved() override {}

    QTemporaryDir root;
    LinkFixture link;
    RecordingPointer pointer;
    std::unique_ptr<DataFiles> data;
    std::unique_ptr<DeviceOperations> ops;
    std::unique_ptr<ProfileOperations> profile;
};
