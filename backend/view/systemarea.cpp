// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemarea.h"

#include "myqquickview.h"
#include "pointersteps.h"
#include "settingskeys.h"

SystemArea::SystemArea(QObject *parent)
    : ProfileArea(System, parent)
{
}

bool SystemArea::setPointerSpeed(int position)
{
    m_pointerSpeed = position;
    return apply();
}

bool SystemArea::setDoubleClickSpeed(int position)
{
    m_doubleClickSpeed = position;
    return apply();
}

bool SystemArea::setScroll(bool oneScreen, const QString &lines)
{
    m_oneScreen = oneScreen;
    m_lines = PointerSteps::linesOf(lines);
    return apply();
}

bool SystemArea::takeFactoryValues()
{
    show(true);
    return apply();
}

bool SystemArea::apply()
{
    emit valuesReplaced();
    edited();
    if (save()) {
        view()->pointerNotice();
        return true;
    }
    revert();
    return false;
}

bool SystemArea::setStartWithDesktop(bool on)
{
    myQQuickView *v = view();
    if (!v || !v->setStartWithDesktop(on))
        return false;
    m_startWithDesktop = on;
    emit startWithDesktopChanged();
    return true;
}

void SystemArea::load()
{
    show(false);
    const bool starts = readGlobal(SettingsKeys::autoStart).toInt() == 1;
    if (starts != m_startWithDesktop) {
        m_startWithDesktop = starts;
        emit startWithDesktopChanged();
    }
}

void SystemArea::show(bool factory)
{
    m_pointerSpeed = read(SettingsKeys::mouseRate, factory).toInt();
    m_doubleClickSpeed = read(SettingsKeys::doubleRate, factory).toInt();
    const int scroll = read(SettingsKeys::scrollRate, factory).toInt();
    m_oneScreen = PointerSteps::isOneScreen(scroll);
    if (!m_oneScreen)
        m_lines = PointerSteps::linesOf(QString::number(scroll));
    emit valuesReplaced();
}

bool SystemArea::saveEdits()
{
    return saveValues({{SettingsKeys::mouseRate, m_pointerSpeed},
                       {SettingsKeys::doubleRate, m_doubleClickSpeed},
                       {SettingsKeys::scrollRate, PointerSteps::scrollValue(m_oneScreen, QString::number(m_lines))}});
}
