// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemarea.h"

#include "myqquickview.h"
#include "pointersteps.h"
#include "settingskeys.h"

#include "langtables.h"

namespace {
// The slot of the system page's table that holds the language's name in that language.
constexpr int kOwnNameSlot = 10;
} // namespace

SystemArea::SystemArea(QObject *parent)
    : ProfileArea(System, parent)
{
    // Values the mouse did not take go back to what is stored; taken ones reach a desktop whose
    // pointer settings may not be known.
    connect(this, &ProfileArea::saveFailed, this, &ProfileArea::revert);
    // After a stored change the view gives its pointer notice; without a view there is none.
    connect(this, &ProfileArea::saveFinished, this, [this] {
        if (myQQuickView *v = view())
            v->pointerNotice();
    });
}

bool SystemArea::setPointerSpeed(int position)
{
    // Each setter writes its field, then apply emits, marks the area edited and saves; a failed
    // save reverts the field to what is stored.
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
    // show(true) loads the factory profile's values into the fields, which are then saved like an
    // edit.
    show(true);
    return apply();
}

bool SystemArea::apply()
{
    // valuesReplaced goes out before the save so the page already shows the values being sent.
    emit valuesReplaced();
    edited();
    return save();
}

bool SystemArea::setStartWithDesktop(bool on)
{
    myQQuickView *v = view();
    // The choice is kept only when the view wrote the entry; otherwise the property and its signal
    // stay as they were.
    if (!v || !v->setStartWithDesktop(on))
        return false;
    m_startWithDesktop = on;
    emit startWithDesktopChanged();
    return true;
}

bool SystemArea::chooseLanguage(int row)
{
    myQQuickView *v = view();
    // A row outside the list or a language the view refused changes nothing.
    if (!v || row < 0 || row >= m_languages.size() || !v->setLanguage(m_languages.at(row)))
        return false;
    m_language = m_languages.at(row);
    emit languagesChanged();
    return true;
}

void SystemArea::loadLanguages()
{
    myQQuickView *v = view();
    if (!v)
        return;
    const LangTables &tables = v->data().lang;
    // Codes and names are rebuilt together, so name i belongs to code i.
    m_languages = tables.languages();
    m_languageNames.clear();
    for (const QString &code : std::as_const(m_languages)) {
        // Each file names its own language; one that does not is listed by its code.
        const QString name = tables.getLangStrings(QStringLiteral("systemSetting"), code).value(kOwnNameSlot);
        m_languageNames.append(name.isEmpty() ? code : name);
    }
    // A stored language without a file makes languageRow -1.
    m_language = readGlobal(SettingsKeys::language).toString();
    emit languagesChanged();
}

void SystemArea::load()
{
    show(false);
    loadLanguages();
    // Only a stored 1 counts as on; the signal goes out only when the value differs.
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
    // On a screen per notch m_lines keeps its previous count, so switching back to lines shows
    // that count again.
    if (!m_oneScreen)
        m_lines = PointerSteps::linesOf(QString::number(scroll));
    emit valuesReplaced();
}

bool SystemArea::saveEdits()
{
    // The scroll setting is stored as one value built from the flag and the line count.
    return saveValues({{SettingsKeys::mouseRate, m_pointerSpeed},
                       {SettingsKeys::doubleRate, m_doubleClickSpeed},
                       {SettingsKeys::scrollRate, PointerSteps::scrollValue(m_oneScreen, QString::number(m_lines))}});
}
