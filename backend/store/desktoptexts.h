// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class LangTables;

// The texts of the menu entry and the autostart entry come from the "desktop" table of the language
// files, like every other text a person reads.
namespace DesktopTexts {

enum Slot {
    Name,
    GenericName,
    Comment,
    Keywords,
    AutostartComment,
};

// A text as a desktop entry's value holds it: backslash and line breaks escaped.
QString escaped(const QString &text);

// "key[locale]=text" for every shipped translation of the slot and each locale it is written for. A
// translation without the text, or without a file, is left out and named in *missing.
QStringList translatedLines(const LangTables &tables, const QString &key, Slot slot, QStringList *missing);

} // namespace DesktopTexts
