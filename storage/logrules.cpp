// SPDX-License-Identifier: GPL-3.0-or-later
#include "logrules.h"

#include <QLoggingCategory>

// Each call replaces every filter rule set earlier in this process, so the level applied last is
// the one in force.
void LogRules::apply(Level level)
{
    switch (level) {
    case Level::Quiet:
        QLoggingCategory::setFilterRules(QStringLiteral("ospra.*=false"));
        break;
    case Level::Normal:
        // Only debug and info are switched off, which leaves warnings and critical messages on.
        QLoggingCategory::setFilterRules(QStringLiteral("ospra.*.debug=false\nospra.*.info=false"));
        break;
    case Level::Verbose:
        QLoggingCategory::setFilterRules(QStringLiteral("ospra.*=true"));
        break;
    }
}
