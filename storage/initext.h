// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSettings>
#include <QString>

// The text of a settings file (INI format) read and written the way the settings library does it:
// its lines, sections, key escapes, quoting, value escapes, lists and continued lines, so that a file
// reads the same here as with the library and what is written here reads back in any reader of the
// format. Unlike the library, nothing here decodes a tagged value (@Variant(...), @ByteArray(...)
// and the like): every value stays text, a list of texts, or unset (@Invalid()).
namespace IniText {

struct Parsed
{
    // What the file holds, keys as the settings library gives them.
    QSettings::SettingsMap values;
    // Why the text is refused or damaged; empty when it is read whole.
    QString problem;
    // A tagged value: the text is refused whole and values is empty. Otherwise a problem is damage
    // (a line that is no key, no section and no comment, a section name left open) and values holds
    // what the library would read around it.
    bool refused = false;
};

Parsed parse(QByteArrayView text);

// The text of values as the settings library writes it: a section per group in name order, keys in
// name order. Refused (false, with *why) for a value that is not text, a number, a truth value,
// unset or a list of them, since the library would write it as a tagged value, and for text that
// would not read back as the same values.
bool write(const QSettings::SettingsMap &values, QByteArray *text, QString *why);

} // namespace IniText
