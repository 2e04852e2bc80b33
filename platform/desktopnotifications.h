// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Notices through the desktop's notification service (org.freedesktop.Notifications on the session
// bus). Desktops without a tray area have one too, so a notice still reaches the person there.
namespace DesktopNotifications {

// True when the service runs on the session bus or the bus can start it.
bool available();

// Sends the notice without waiting for the service; false when it could not be sent at all (a
// refusal by the service is logged when it arrives).
bool send(const QString &summary, const QString &body, int timeoutMs);

} // namespace DesktopNotifications
