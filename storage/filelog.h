#pragma once

#include <QLoggingCategory>

// Files written whole, bounded reads and the data root's lock.
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
