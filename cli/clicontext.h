// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devicecheck.h"
#include "emulation.h"
#include "hid_thread.h"
#include "hidsetup.h"

#include <QJsonObject>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <optional>

// What every ospractl command works with: the data root, the HID seam (hidapi or the virtual
// mouse, optionally traced) and the device link.
class CliContext
{
public:
    CliContext();
    ~CliContext();

    // Enters the data root and opens the HID seam the global options name. Returns 0, or the exit
    // status after printing why: 2 for a model that is no model, 1 for a data directory or trace
    // file that cannot be used.
    int setUp(const QString &dataDir, const QString &model, const QString &traceFile, const QString &executableDir);

    // Runs the device check; false (after printing why) when no device is selected.
    bool check();
    // The device check, then the mouse held for the rest of the command, so that no other program's
    // commands come in between; false (after printing why) when none is selected or another
    // program kept it.
    bool connect();

    // Prints "ospractl: <message>" to stderr.
    void report(const QString &message);
    // The same for what went wrong beside a command that is done anyway; nothing with --quiet.
    void warn(const QString &message);
    // The same, returning the exit status for a command line that is wrong (2).
    int fail(const QString &message);
    // The same for a command that was understood but not done (1): the mouse did not take it, a
    // check refused it, nothing was there to act on.
    int failed(const QString &message);

    // Prints a reading command's result as one JSON document on standard output; returns 0.
    int printJson(const QJsonObject &document);

    // --json: reading commands print JSON instead of lines, and a trace to "-" goes to standard error.
    // Set before setUp().
    bool json = false;
    // --quiet: no warnings.
    bool quiet = false;
    QTextStream out;
    QTextStream err;
    QString dataRoot;
    // The data root could not be made whole (a factory file not copied): the command runs on what is
    // there, and its status is 1 however it ends.
    bool startFailed = false;
    HidSetup setup;
    HidIo *io = nullptr;
    Hid_Thread hid;
    DeviceScan scan;
};

// Byte-level argument helpers shared by the commands.
namespace CliArgs {
// "0B", "ff", "0x1f" as hexadecimal; false when not a byte.
bool hexByte(const QString &text, uchar *value);
// "12", "0x0c" (decimal, or hexadecimal with 0x); false when not a byte.
bool byteValue(const QString &text, uchar *value);
// Contiguous or spaced hexadecimal digits.
bool hexBlock(const QString &text, QByteArray *bytes);
QString hex(const uchar *data, int length);
} // namespace CliArgs
