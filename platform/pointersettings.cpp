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

void PointerSettings::mouseSetCursorSpeed(uint step)
{
    if (!setCursorSpeed(cursorSpeedOf(step)))
        qCDebug(lcPointer) << "setCursorSpeed Failed";
}

void PointerSettings::mouseSetDoubleClickSpeed(uint step)
{
    if (!setDoubleClickTime(doubleClickMsOf(step)))
        qCDebug(lcPointer) << "setDoubleClickSpeed Failed";
}

void PointerSettings::mouseSetVerticalScrollLines(uint lines)
{
    if (!setWheelScrollLines(lines))
        qCDebug(lcPointer) << "setVerticalScrollLines Failed";
}
