// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// Shared category of the operations files; deviceoperations.cpp defines it.
Q_DECLARE_LOGGING_CATEGORY(lcDeviceOps)
