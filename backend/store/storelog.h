// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// Settings files, profiles, macros, the recoil table and language files.
Q_DECLARE_LOGGING_CATEGORY(lcStore)
