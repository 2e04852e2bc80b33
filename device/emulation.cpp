#include "emulation.h"

#include "devicetable.h"

std::optional<Emulation> Emulation::parse(const QString &text, QString *error)
{
    const QStringList parts = text.split(QLatin1Char(','));
    Emulation emulation;
    emulation.family = parts.value(0).trimmed();
    auto fail = [&](const QString &why) -> std::optional<Emulation> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (emulation.family != QLatin1String("553") && emulation.family != QLatin1String("560"))
        return fail(QStringLiteral("unknown model '%1' (553 or 560, optionally ,encoded ,report=32|64 ,gun)").arg(text));
    for (int i = 1; i < parts.size(); ++i) {
        const QString option = parts.at(i).trimmed();
        if (option == QLatin1String("encoded")) {
            emulation.encoded = true;
        } else if (option == QLatin1String("gun")) {
            emulation.gun = true;
        } else if (option.startsWith(QLatin1String("report="))) {
            bool ok = false;
            const int length = option.mid(7).toInt(&ok);
            if (!ok || (length != 32 && length != 64))
                return fail(QStringLiteral("report length must be 32 or 64, not '%1'").arg(option.mid(7)));
            emulation.reportLength = length;
        } else {
            return fail(QStringLiteral("unknown emulation option '%1'").arg(option));
        }
    }
    return emulation;
}

bool Emulation::applyTo(QList<DeviceDescriptor> &devices) const
{
    const int index = DeviceTable::firstMouse(devices);
    if (index < 0)
        return false;
    DeviceDescriptor &entry = devices[index];
    if (encoded)
        entry.isEncode = *encoded;
    if (reportLength)
        entry.reportLength = *reportLength;
    return true;
}

VirtualMouseModel Emulation::modelFor(const DeviceDescriptor &entry) const
{
    VirtualMouseModel model;
    model.family = family;
    model.encoded = entry.isEncode;
    model.reportLength = entry.reportLength;
    model.sCode = entry.sCode;
    model.vid = entry.vid;
    model.pid = entry.pid;
    model.usagePage = entry.usagePage;
    model.usage = entry.usage;
    model.usagePage2 = entry.usagePage2;
    model.usage2 = entry.usage2;
    return model;
}
