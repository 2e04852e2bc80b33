// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocoldriver.h"

#include "driver553.h"
#include "driver560.h"

// Only F560 gets Driver560, the one driver handed the profile images; every other family falls
// back to Driver553.
std::unique_ptr<ProtocolDriver> ProtocolDriver::create(const DeviceCaps &caps, Hid_Thread &hid, ProfileImages &images)
{
    if (caps.family() == DeviceFamily::F560)
        return std::make_unique<Driver560>(caps, hid, images);
    return std::make_unique<Driver553>(caps, hid);
}

const CommandTable &ProtocolDriver::commandsOf(DeviceFamily family)
{
    // Splits the families the same way create does, so a driver's commands() and the driver chosen
    // agree.
    return family == DeviceFamily::F560 ? Driver560::table() : Driver553::table();
}

std::array<const CommandTable *, 2> ProtocolDriver::allCommands()
{
    // The order is 553 then 560; runRow walks this list to tell another family's row from an
    // unknown name.
    return {&Driver553::table(), &Driver560::table()};
}

SendResult ProtocolDriver::runRow(const QString &name, CommandArgs &args)
{
    const CommandTable &own = commands();
    const CommandRow *row = own.find(name);
    if (!row) {
        for (const CommandTable *other : allCommands()) {
            // The own table is told apart by address, since commandsOf and allCommands both take
            // it from the family's table().
            if (other != &own && other->find(name))
                return SendResult::failed(QStringLiteral("%1 is a command of the %2 family; this mouse is of the %3 "
                                                         "family and lacks it; nothing sent")
                                              .arg(name, QLatin1String(other->family), QLatin1String(own.family)));
        }
        return SendResult::failed(QStringLiteral("the %1 family has no command %2; nothing sent")
                                      .arg(QLatin1String(own.family), name));
    }
    QString why;
    // The values are checked before anything is sent; on failure, why carries the reason.
    if (!CommandRunner::fits(*row, args, &why))
        return SendResult::failed(why + QStringLiteral("; nothing sent"));
    return SendResult::step(m_run.run(*row, args), name);
}

SendResult ProtocolDriver::lacks(const QString &what) const
{
    return SendResult::failed(QStringLiteral("the %1 family has no %2; nothing sent").arg(QLatin1String(commands().family), what));
}
