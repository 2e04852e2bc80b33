// SPDX-License-Identifier: GPL-3.0-or-later
#include "myqquickview.h"

#include "desktoppointersettings.h"

void myQQuickView::setPointerSettings(std::unique_ptr<PointerSettings> settings)
{
    m_pointer = std::move(settings);
}

PointerSettings &myQQuickView::pointer()
{
    if (!m_pointer)
        m_pointer = createDesktopPointerSettings();
    return *m_pointer;
}

void myQQuickView::mouseSetCursorSpeed(uint cursorSpeed)
{
    pointer().mouseSetCursorSpeed(cursorSpeed);
}

void myQQuickView::mouseSetDoubleClickSpeed(uint speed)
{
    pointer().mouseSetDoubleClickSpeed(speed);
}

void myQQuickView::mouseSetVerticalScrollLines(uint lines)
{
    pointer().mouseSetVerticalScrollLines(lines);
}

void myQQuickView::openUpdateExe()
{
    // There is no separate updater on Linux: updates come with the distribution's packages.
}
