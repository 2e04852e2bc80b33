// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Keys that settings written by earlier versions hold but no version reads any more. The mouse's
// description (controller family, buttons, lighting, recoil, sensor, DPI range and step) once stood
// in the application settings beside the person's choices; it ships with the program now, and these
// keys are taken out so that no one edits them believing they change what the mouse is.
namespace RetiredKeys {

inline const QStringList kMouseDescription{
    QStringLiteral("mouse/icType"),     QStringLiteral("mouse/isGun"),   QStringLiteral("mouse/isColorful"),
    QStringLiteral("mouse/is55328"),    QStringLiteral("mouse/keyCount"), QStringLiteral("mouse/sensorType"),
    QStringLiteral("mouse/minDPI"),     QStringLiteral("mouse/maxDPI"),  QStringLiteral("mouse/dpiBase")};

// Removes them from the application settings of the data root and their factory copy, each file
// rewritten whole under the root's lock, only when it holds one; every other key stays as it is.
// The values taken out are named in an info line. False, with *error naming the file and the
// reason, when a file that holds them could not be rewritten (it is then left as it was).
bool retire(const QString &root, QString *error);

} // namespace RetiredKeys
