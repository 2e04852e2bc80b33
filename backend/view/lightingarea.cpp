// SPDX-License-Identifier: GPL-3.0-or-later
#include "lightingarea.h"

#include "lightrules.h"
#include "myqquickview.h"
#include "settingskeys.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcView)

LightingArea::LightingArea(QObject *parent)
    : ProfileArea(Lighting, parent)
    , m_colours(LightRules::defaultColours())
{
}

// Assigns and emits `changed` only when the value differs. The result tells callers whether there
// is an edit to mark.
template<typename T>
bool LightingArea::change(T &member, const T &value, void (LightingArea::*changed)())
{
    if (member == value)
        return false;
    member = value;
    emit(this->*changed)();
    return true;
}

bool LightingArea::is55328() const
{
    const myQQuickView *v = view();
    // Without a view the mouse counts as not a 55328.
    return v && v->deviceCaps().is55328;
}

void LightingArea::setMode(int mode)
{
    // Sets the effect without marking an edit. chooseMode marks one itself, and show replaces
    // values rather than editing them.
    change(m_mode, mode, &LightingArea::modeChanged);
}

void LightingArea::setSpeed(int step)
{
    if (change(m_speed, step, &LightingArea::speedChanged))
        edited();
}

void LightingArea::setBrightness(int step)
{
    if (change(m_brightness, step, &LightingArea::brightnessChanged))
        edited();
}

void LightingArea::chooseMode(int mode)
{
    setMode(mode);
    // LightRules gives a negative step when the effect keeps the current one. These steps come
    // with the choice and are not marked as edits of their own.
    const int speed = LightRules::speedOnChoice(mode, is55328());
    if (speed >= 0)
        change(m_speed, speed, &LightingArea::speedChanged);
    const int brightness = LightRules::brightnessOnChoice(mode, is55328());
    if (brightness >= 0)
        change(m_brightness, brightness, &LightingArea::brightnessChanged);
    // Marked even when the same effect is chosen again.
    edited();
}

void LightingArea::setColour(int block, const QString &colour)
{
    if (block < 0 || block >= m_colours.size()) {
        qCWarning(lcView) << "no colour block" << block + 1 << "to set";
        return;
    }
    // The whole list is compared, so setting a block to the colour it has emits nothing.
    QStringList colours = m_colours;
    colours[block] = colour;
    if (change(m_colours, colours, &LightingArea::coloursChanged))
        edited();
}

void LightingArea::takeFactoryValues()
{
    // Shows the factory profile's lighting, then marks it unsaved so a save stores it.
    show(true);
    edited();
}

void LightingArea::load()
{
    show(false);
}

void LightingArea::show(bool factory)
{
    const QVariantList light = readList(SettingsKeys::lightValue, factory);
    const myQQuickView *v = view();
    // A stored effect beyond the mouse's list takes its last row: 7 with five effects shows as 4.
    // Without a view the list counts as one effect, so the mode is 0.
    const int modes = v ? int(LightRules::modeSlots(v->deviceCaps().isColorful, v->deviceCaps().is55328).size()) : 1;
    setMode(qBound(0, light.value(0).toInt(), modes - 1));
    // Missing items read as 0. Steps are taken as stored, without a range check.
    change(m_speed, light.value(1).toInt(), &LightingArea::speedChanged);
    change(m_brightness, light.value(2).toInt(), &LightingArea::brightnessChanged);
    change(m_colours, LightRules::blockColours(readList(SettingsKeys::colorValue, factory)), &LightingArea::coloursChanged);
    // Emitted even when every value was already shown.
    emit valuesReplaced();
}

bool LightingArea::saveEdits()
{
    // Stored as [mode, speed, brightness]. The colours are converted for this mouse and effect by
    // LightRules.
    return saveValues({{SettingsKeys::lightValue, QVariantList{m_mode, m_speed, m_brightness}},
                       {SettingsKeys::colorValue, LightRules::colourValues(m_colours, is55328(), m_mode)}});
}
