#pragma once

#include "devicecheck.h"
#include "emulation.h"
#include "hid_thread.h"
#include "hidsetup.h"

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

    // Takes the global options off the front of args. Returns false (after printing why) on a bad
    // option or an unusable data directory.
    bool setUp(QStringList &args, const QString &executableDir);

    // Runs the device check; false (after printing why) when no device is selected.
    bool connect();

    // Prints "ospractl: <message>" to stderr and returns the exit status for a command line that
    // is wrong (2).
    int fail(const QString &message);
    // The same for a command that was understood but not done (1): the mouse did not take it, a
    // check refused it, nothing was there to act on.
    int failed(const QString &message);

    QTextStream out;
    QTextStream err;
    QString dataRoot;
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
