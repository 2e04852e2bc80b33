// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profilearea.h"

#include <QStringList>

// The lighting of the current profile: the effect, its speed and brightness steps, and a colour
// per DPI stage. Which effects, steps and colours a mouse takes follows LightRules.
class LightingArea : public ProfileArea
{
    Q_OBJECT
    QML_ELEMENT
    // The effect, a row of the effect list the mouse's lighting has (LightRules::modeSlots).
    Q_PROPERTY(int mode READ mode NOTIFY modeChanged)
    // Speed and brightness steps, 0 ... 4.
    Q_PROPERTY(int speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(int brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    // The eight stage colours as "#rrggbb".
    Q_PROPERTY(QStringList colours READ colours NOTIFY coloursChanged)

public:
    explicit LightingArea(QObject *parent = nullptr);

    int mode() const { return m_mode; }
    int speed() const { return m_speed; }
    void setSpeed(int step);
    int brightness() const { return m_brightness; }
    void setBrightness(int step);
    QStringList colours() const { return m_colours; }

    // Chooses an effect; the steps that effect starts with on this mouse come with it.
    Q_INVOKABLE void chooseMode(int mode);
    // Sets the colour of block (0 ... 7).
    Q_INVOKABLE void setColour(int block, const QString &colour);
    // The factory profile's lighting, as an edit.
    Q_INVOKABLE void takeFactoryValues();

signals:
    void modeChanged();
    void speedChanged();
    void brightnessChanged();
    void coloursChanged();
    // The values were replaced all at once (read from the store, taken from the factory profile).
    void valuesReplaced();

protected:
    void load() override;
    bool saveEdits() override;

private:
    void show(bool factory);
    bool is55328() const;
    void setMode(int mode);
    template<typename T>
    bool change(T &member, const T &value, void (LightingArea::*changed)());

    int m_mode = 0;
    int m_speed = 0;
    int m_brightness = 0;
    QStringList m_colours;
};
