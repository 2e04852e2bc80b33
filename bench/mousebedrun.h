// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

// The bench's hidraw path: hidapi in this process on the nodes of mousebed's umockdev testbed. The
// preload library that redirects /sys and /dev to the testbed must be loaded from the start, so the
// bench runs itself again under it; the library follows UMOCKDEV_DIR at each call, which lets one
// process measure both families, each on a bed of its own.
namespace MouseBedPath {

// Starts the program again under the preload library when mousebed was built and the library is
// not in LD_PRELOAD yet; returns only when it does not (or when the new start failed).
void enterPreload(char **argv);

// Why the hidraw path cannot be measured here; empty when it can.
QString missing();

} // namespace MouseBedPath

// mousebed with the mouse of a device table plugged in for the object's life; meanwhile UMOCKDEV_DIR
// puts this process's hidapi and udev on its testbed.
class MouseBedRun
{
public:
    MouseBedRun(const QString &table, const QString &family);
    ~MouseBedRun();
    MouseBedRun(const MouseBedRun &) = delete;
    MouseBedRun &operator=(const MouseBedRun &) = delete;

    // Empty once the mouse is plugged in, else why it is not.
    QString error() const { return m_error; }

private:
    QProcess m_process;
    QString m_error;
};
