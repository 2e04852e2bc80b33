// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The directory that holds this user's instance lock and local sockets. Only the user may reach it:
// another user who could create files there could stop the program or receive its messages.
//  - $XDG_RUNTIME_DIR when it is a real directory (not a symlink) the user owns with mode 0700;
//  - else <temp>/ospra-<uid>, created with mode 0700 and checked the same way.
// Empty, with the reason in *why, when neither qualifies; nothing then falls back to a shared place.
QString privateRuntimeDirectory(QString *why = nullptr);
