// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The file dialogs of profile and macro export and import.
namespace FileChooser {

// Where the dialogs start: the user's documents folder when it exists, else the home folder.
QString startFolder();

// The suffix a filter such as "Profile(*.pf)" names ("pf"); empty when it names none.
QString suffixOf(const QString &filter);

// `path` ending in the filter's suffix: a name typed without it, or with another one, would be
// hidden by the import dialog's filter.
QString withSuffix(const QString &path, const QString &filter);

// Asks for a file to open (save false) or to save; empty when cancelled.
QString ask(QWidget *parent, bool save, const QString &filter);

} // namespace FileChooser
