// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// Files written whole, bounded reads and the data root's lock.
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
