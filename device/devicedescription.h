// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// What one mouse of the device table is, as the program ships it (devices.ini, compiled in): never
// read from the settings, which hold only the person's choices. DeviceCaps is its one reader.
struct DeviceDescription
{
    QString family;             // "553" or "560"
    int keys = 0;               // buttons the pages show, 1 ... DeviceCaps::kMaxKeys
    bool colorful = false;      // RGB lighting with a full colour table
    bool lighting55328 = false; // the 553 variant with other lighting commands
    bool recoil = false;        // the recoil functions
    QString sensor;             // sensor code of the DPI encoding
    int dpiMin = 0;
    int dpiMax = 0;
    int dpiStep = 0;

    // The descriptions of the file at path by vid:pid (vid in the high 16 bits); every section that
    // is not a whole, valid description is left out and named in *problems.
    static QHash<quint32, DeviceDescription> readFile(const QString &path, QStringList *problems);

    // The file the programs read: OSPRA_DEVICES_FILE when set (a mouse the shipped list does not
    // know yet), else the shipped one.
    static QString file();
    static QString shippedFile();

    // The description of vid:pid in file(); none, with *why, when it has none or it is not valid.
    static std::optional<DeviceDescription> lookup(quint16 vid, quint16 pid, QString *why);

    static quint32 idOf(quint16 vid, quint16 pid) { return quint32(vid) << 16 | pid; }
};
