// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Earlier versions copied every factory file into the person's data folder on the first start and
// read them there, so a newer package never reached that person. Now the folder holds only what
// they made or changed; this takes a folder of the earlier kind there once:
//  - the application settings keep every key that differs from the factory's, without the device
//    table (the factory's is the one in use);
//  - a copy of a factory file that still matches the factory's or an earlier build's version of it
//    is dropped, so the shipped one is read; a changed one stays the person's;
//  - the pictures are dropped: they are drawn when the program is built and no one changes them;
//    a folder left empty goes with its files.
// Profiles, macros, recoil entries and name lists that differ stay as they are.
namespace LayoutMigration {

// Whether root/modules is of the earlier kind: its application settings hold a device table.
bool needed(const QString &root);

// Migrates root/modules against the factory folder factoryModules, under the root's lock. The new
// application settings are written first under a staging name, so that a full disk changes nothing
// and the folder keeps working as it was; they take their name last, so that an interrupted run is
// taken up again at the next start. False, with the reason in *error, when the folder stays (or is
// left partly) of the earlier kind.
bool migrate(const QString &root, const QString &factoryModules, QString *error);

} // namespace LayoutMigration
