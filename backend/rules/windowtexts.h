// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datapaths.h"
#include <QString>
#include <QStringList>

// The texts of the window's own frame: the tray menu, the panel shown while no mouse can be used and
// the notices' own words.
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
    ConnectedNotice,
    NoticeTitle,
    // Notices of a failure; "%1" is where the reason goes (it stays English).
    NotSaved,
    NotExported,
    NotImported,
    // The mouse found but not openable; "%1" is where the commands that fix it go.
    PermissionNotice,
    NoTray,
    // The failure bar's button that puts it away.
    Dismiss,
    // A change the mouse did not take, one sentence each; "%1" is the profile's number for a switch.
    ButtonsNotTaken,
    DpiNotTaken,
    ReportRateNotTaken,
    LightingNotTaken,
    ProfileNotSwitched,
    FactoryNotTaken,
    RecoilNotTaken,
    MacroNotTaken,
    SettingsNotRead,
    // A change applied but not stored; "%1" is the reason (English).
    NotStored,
    // A change asked for while the mouse still takes the one before.
    StillBusy,
};

QStringList builtIn();
// The texts in `language` read from the language files under `root`.
QStringList forLanguage(const QString &language, const QString &root = DataPaths::root());
// One text with its "%1" filled.
QString filled(const QStringList &texts, Slot slot, const QString &detail);

} // namespace WindowTexts
