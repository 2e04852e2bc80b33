// SPDX-License-Identifier: GPL-3.0-or-later
#include "pointersettings.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPointer, "ospra.pointer")

namespace {
constexpr uint kMaxStep = 10;
}

int PointerSettings::cursorSpeedOf(uint step)
{
    return step == 0 ? 1 : int(2 * qMin(step, kMaxStep));
}

uint PointerSettings::doubleClickMsOf(uint step)
{
    return 900u - 70u * qMin(step, kMaxStep);
}

bool PointerSettings::mouseSetCursorSpeed(uint step)
{
    if (setCursorSpeed(cursorSpeedOf(step)))
        return true;
    qCDebug(lcPointer) << "setCursorSpeed Failed";
    return false;
}

bool PointerSettings::mouseSetDoubleClickSpeed(uint step)
{
    if (setDoubleClickTime(doubleClickMsOf(step)))
        return true;
    qCDebug(lcPointer) << "setDoubleClickSpeed Failed";
    return false;
}

bool PointerSettings::mouseSetVerticalScrollLines(uint lines)
{
    if (setWheelScrollLines(lines))
        return true;
    qCDebug(lcPointer) << "setVerticalScrollLines Failed";
    return false;
}
