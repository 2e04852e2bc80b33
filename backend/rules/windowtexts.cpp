// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowtexts.h"

#include "langtables.h"
#include "texttables.h"

QStringList WindowTexts::builtIn()
{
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
    };
}

QStringList WindowTexts::forLanguage(const QString &language, const QString &root)
{
    return TextTables::merged(builtIn(), LangTables(root).getLangStrings(QStringLiteral("window"), language));
}
