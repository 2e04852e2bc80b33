// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicetable.h"

#include "devicedescription.h"
#include "hidio.h"
#include "inifile.h"
#include "settingskeys.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcDeviceTable, "ospra.devices")

namespace {

// Hexadecimal text as the table stores it; text that does not convert gives 0.
quint16 hex16(const QSettings &settings, const QString &key)
{
    bool ok = false;
    const uint value = settings.value(key).toString().toUInt(&ok, 16);
    // Only the low 16 bits are kept, so "1ABCD" reads as 0xABCD. A missing key gives empty text
    // and so 0.
    return ok ? quint16(value & 0xFFFF) : 0;
}

int hexType(const QSettings &settings, const QString &key)
{
    // A missing type is -1, the descriptor's default, while a present value that is not hex is 0.
    // The two cases stay apart, and neither equals kTypeMouse.
    if (!settings.contains(key))
        return -1;
    bool ok = false;
    const int value = settings.value(key).toString().toInt(&ok, 16);
    return ok ? value : 0;
}

DeviceDescriptor readEntry(QSettings &settings, int index)
{
    DeviceDescriptor d;
    // Entries are groups named 0, 1, 2 and so on, and load passes only indexes below the count it
    // checked.
    settings.beginGroup(QString::number(index));
    using Key = SettingsKeys::TableEntry;
    d.type = hexType(settings, Key::type);
    d.vid = hex16(settings, Key::vid);
    d.pid = hex16(settings, Key::pid);
    d.usagePage = hex16(settings, Key::usagePage);
    d.usage = hex16(settings, Key::usage);
    d.usagePage2 = hex16(settings, Key::usagePage2);
    d.usage2 = hex16(settings, Key::usage2);
    // A number beyond int is kept as the largest int: unusable either way, and still named as large.
    const qlonglong length = settings.value(Key::reportLength, 32).toLongLong();
    // For example, 5000000000 becomes 2147483647, which isReportLength then rejects.
    d.reportLength = int(std::clamp<qlonglong>(length, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    d.isEncode = settings.value(Key::isEncode, false).toBool();
    // A missing sCode falls back to the same text as DeviceDescriptor's default.
    d.sCode = settings.value(Key::sCode, QStringLiteral("5A3C91")).toString();
    settings.endGroup();
    return d;
}

} // namespace

QList<DeviceDescriptor> DeviceTable::load(const QString &apConfigPath)
{
    // An unreadable or missing path returns before the file is parsed.
    if (!QFileInfo(apConfigPath).isReadable())
        return {};
    IniFile::Reader file(apConfigPath);
    return load(file.settings());
}

QList<DeviceDescriptor> DeviceTable::load(QSettings &settings)
{
    QList<DeviceDescriptor> devices;
    // Each entry is a numbered group of the file, so the count can be no more than the groups it has.
    const qlonglong announced = settings.value(SettingsKeys::deviceCount, 0).toLongLong();
    const QStringList names = settings.childGroups();
    // Only groups whose whole name is an integer are counted; other groups are left out of the
    // bound.
    const qlonglong groups = std::count_if(names.cbegin(), names.cend(), [](const QString &name) {
        bool number = false;
        name.toInt(&number);
        return number;
    });
    if (announced > groups)
        qCWarning(lcDeviceTable) << "the device table announces" << announced << "entries but holds" << groups
                                 << "numbered groups - only those are read";
    // deviceCount 5 with three numbered groups reads 3 entries, and a negative or missing count
    // reads none.
    const int count = int(std::clamp<qlonglong>(announced, 0, groups));
    for (int i = 0; i < count; ++i)
        devices.append(readEntry(settings, i));
    return devices;
}

void DeviceTable::locate(QList<DeviceDescriptor> &devices, HidIo &io)
{
    for (DeviceDescriptor &d : devices) {
        // Both paths are cleared first, so an entry whose mouse is gone ends with empty paths and
        // selectFirst skips it.
        d.commandPath.clear();
        d.eventPath.clear();
        const QList<HidInterfaceInfo> interfaces = io.enumerate(d.vid, d.pid);
        for (const HidInterfaceInfo &itf : interfaces) {
            // The two tests are separate, so one interface fills both paths when both usage pairs
            // are equal.
            if (itf.usagePage == d.usagePage && itf.usage == d.usage)
                d.commandPath = itf.path;
            if (itf.usagePage == d.usagePage2 && itf.usage == d.usage2)
                d.eventPath = itf.path;
        }
    }
}

QString DeviceTable::entryProblem(const DeviceDescriptor &entry, int index)
{
    // The report length is checked before the description, so a bad length is named even when the
    // mouse has no description.
    if (isReportLength(entry.reportLength)) {
        QString why;
        if (DeviceDescription::lookup(entry.vid, entry.pid, &why))
            return {};
        return QStringLiteral("device table entry %1 is not used: %2").arg(index).arg(why);
    }
    return QStringLiteral("device table entry %1 is not used: its reportLength %2 is not a report size of the mouse "
                          "(32 or 64)")
        .arg(index)
        .arg(entry.reportLength);
}

int DeviceTable::selectFirst(const QList<DeviceDescriptor> &devices)
{
    for (int i = 0; i < devices.size(); ++i) {
        // This asks only for a command path and a valid entry; it never tries to open the
        // interface.
        if (!devices.at(i).commandPath.isEmpty() && entryProblem(devices.at(i), i).isEmpty())
            return i;
    }
    return -1;
}

int DeviceTable::firstMouse(const QList<DeviceDescriptor> &devices)
{
    for (int i = 0; i < devices.size(); ++i) {
        // -1 from a missing type and 0 from text that is not hex never equal kTypeMouse.
        if (devices.at(i).type == kTypeMouse)
            return i;
    }
    return -1;
}
