// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowtexts.h"

#include "langtables.h"
#include "texttables.h"

QStringList WindowTexts::builtIn()
{
    // The order must follow the Slot enum exactly, because texts are looked up by Slot value; a
    // new slot needs its text at the same position.
    return {
        QStringLiteral("Show"),
        QStringLiteral("Quit (&Q)"),
        QStringLiteral("No mouse connected"),
        QStringLiteral("Plug the mouse in; ospra finds it by itself."),
        QStringLiteral("The mouse may not be opened"),
        QStringLiteral("This user may not open the mouse. Install the udev rule 70-ospra.rules, then unplug the "
                       "mouse and plug it in again."),
        QStringLiteral("Mouse disconnected"),
        QStringLiteral("Plug the mouse in again to go on."),
        QStringLiteral("Detect Device"),
        QStringLiteral("Info"),
        QStringLiteral("Not saved: %1"),
        QStringLiteral("Not exported: %1"),
        QStringLiteral("Not imported: %1"),
        QStringLiteral("The mouse is connected but this user may not open it: %1."),
        QStringLiteral("no system tray: closing the window quits ospra"),
        QStringLiteral("Dismiss"),
        QStringLiteral("The mouse did not take the button assignments. Nothing was saved."),
        QStringLiteral("The mouse did not take the DPI stages. Nothing was saved."),
        QStringLiteral("The mouse did not take the report rate. Nothing was saved."),
        QStringLiteral("The mouse did not take the lighting. Nothing was saved."),
        QStringLiteral("The mouse did not switch to profile %1. It stays on the profile shown."),
        QStringLiteral("The mouse did not take the factory settings. The stored profile is unchanged."),
        QStringLiteral("The mouse did not take the recoil slots. Nothing was saved."),
        QStringLiteral("The mouse did not take the macro. Nothing was saved."),
        QStringLiteral("The mouse's settings could not be read. The window shows the stored ones."),
        QStringLiteral("The change was applied, but it could not be stored: %1"),
        QStringLiteral("The mouse is still taking the last change. Try again when it is done."),
    };
}

QStringList WindowTexts::forLanguage(const QString &language, const QString &root)
{
    // The language table is read from disk on every call, and merged keeps English wherever the
    // table is short or empty.
    return TextTables::merged(builtIn(), LangTables(root).getLangStrings(QStringLiteral("window"), language));
}

QString WindowTexts::filled(const QStringList &texts, Slot slot, const QString &detail)
{
    // A slot past the end of the list gives an empty string, which has no "%1" and so falls back
    // to the built-in text as well.
    QString text = texts.value(slot);
    // A translation that lost its marker still carries the detail, which is what the person needs.
    if (!text.contains(QLatin1String("%1")))
        text = builtIn().value(slot);
    // For example, NotSaved with the detail "disk full" gives "Not saved: disk full", even when
    // the translation dropped its marker.
    return text.arg(detail);
}
