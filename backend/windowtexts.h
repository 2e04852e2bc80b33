#pragma once

#include <QString>
#include <QStringList>

// The texts of the window's own frame: the tray menu and the panel shown while no mouse can be used.
// English is built in; the language table "window" replaces it slot by slot.
namespace WindowTexts {

enum Slot {
    Show,
    Quit,
    AbsentHeading,
    AbsentHint,
    DeniedHeading,
    DeniedHint,
    RemovedHeading,
    RemovedHint,
};

QStringList builtIn();
// The texts in `language` read from the language files under `root`.
QStringList forLanguage(const QString &language, const QString &root = QStringLiteral("."));

} // namespace WindowTexts
