// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profilearea.h"

// The desktop's pointer settings kept with the current profile: pointer and double-click speed
// (slider positions, PointerSteps) and the wheel's lines per notch or a screen per notch. A change
// goes to the desktop and is stored at once. Beside them, whether the desktop starts the program,
// which no profile keeps, and the language the window speaks.
class SystemArea : public ProfileArea
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int pointerSpeed READ pointerSpeed NOTIFY valuesReplaced)
    Q_PROPERTY(int doubleClickSpeed READ doubleClickSpeed NOTIFY valuesReplaced)
    // The wheel scrolls a screen per notch, else lines per notch.
    Q_PROPERTY(bool oneScreen READ oneScreen NOTIFY valuesReplaced)
    Q_PROPERTY(int lines READ lines NOTIFY valuesReplaced)
    Q_PROPERTY(bool startWithDesktop READ startWithDesktop NOTIFY startWithDesktopChanged)
    // Every language with a file, each by its own name, and the row of the one the window speaks
    // (-1: a stored language without a file, which the window shows in English).
    Q_PROPERTY(QStringList languageNames READ languageNames NOTIFY languagesChanged)
    Q_PROPERTY(int languageRow READ languageRow NOTIFY languagesChanged)

public:
    explicit SystemArea(QObject *parent = nullptr);

    int pointerSpeed() const { return m_pointerSpeed; }
    int doubleClickSpeed() const { return m_doubleClickSpeed; }
    bool oneScreen() const { return m_oneScreen; }
    int lines() const { return m_lines; }
    bool startWithDesktop() const { return m_startWithDesktop; }
    QStringList languageNames() const { return m_languageNames; }
    int languageRow() const { return int(m_languages.indexOf(m_language)); }

    // Each applies and stores its change at once, on the link worker: true when it started. One
    // that could not start or be stored (a notice says why) leaves what is stored showing.
    Q_INVOKABLE bool setPointerSpeed(int position);
    Q_INVOKABLE bool setDoubleClickSpeed(int position);
    // Lines per notch from the field's text (PointerSteps::linesOf), or a screen per notch.
    Q_INVOKABLE bool setScroll(bool oneScreen, const QString &lines);
    // The factory profile's settings.
    Q_INVOKABLE bool takeFactoryValues();
    // Writes or removes the desktop's autostart entry, then stores the choice.
    Q_INVOKABLE bool setStartWithDesktop(bool on);
    // Stores the language of `row` as the person's choice; the window speaks it at once.
    Q_INVOKABLE bool chooseLanguage(int row);

signals:
    // Any of the pointer settings changed.
    void valuesReplaced();
    void startWithDesktopChanged();
    void languagesChanged();

protected:
    void load() override;
    bool saveEdits() override;

private:
    void show(bool factory);
    void loadLanguages();
    bool apply();

    int m_pointerSpeed = 0;
    int m_doubleClickSpeed = 0;
    bool m_oneScreen = false;
    int m_lines = 1;
    bool m_startWithDesktop = false;
    QStringList m_languages;
    QStringList m_languageNames;
    QString m_language;
};
