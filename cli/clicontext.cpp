// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicontext.h"

#include "datapaths.h"
#include "dataroot.h"
#include "runtimedirectory.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

CliContext::CliContext()
    : out(stdout)
    , err(stderr)
{
}

CliContext::~CliContext()
{
    hid.setHidIo(nullptr);
}

void CliContext::report(const QString &message)
{
    err << "ospractl: " << message << Qt::endl;
}

void CliContext::warn(const QString &message)
{
    // Only warnings are silenced by --quiet; report, fail and failed always print.
    if (!quiet)
        report(message);
}

int CliContext::fail(const QString &message)
{
    report(message);
    return 2;
}

int CliContext::failed(const QString &message)
{
    report(message);
    return 1;
}

int CliContext::printJson(const QJsonObject &document)
{
    out << QJsonDocument(document).toJson(QJsonDocument::Indented) << Qt::flush;
    return 0;
}

int CliContext::setUp(const QString &dataDir, const QString &model, const QString &traceFile,
                      const QString &executableDir)
{
    std::optional<Emulation> emulation;
    QString why;
    // Without a model the emulation stays unset; a model that does not parse ends setup with
    // status 2.
    if (!model.isEmpty()) {
        emulation = Emulation::parse(model, &why);
        if (!emulation)
            return fail(why);
    }
    // An empty root means failure; a root with a message was entered but not made whole.
    dataRoot = DataRoot::enter(executableDir, dataDir, &why);
    if (dataRoot.isEmpty())
        return failed(why);
    // A folder not moved to the shared factory files, or a language not stored, is used as it is.
    if (!why.isEmpty()) {
        warn(why);
        // Set even under --quiet, when the warning itself is not printed.
        startFailed = true;
    }
    why.clear();
    // Standard output carries one JSON document that must parse; the trace goes beside it.
    if (!setup.setUp(emulation, traceFile, DataPaths::deviceTable(), &why, json ? stderr : stdout))
        return failed(why);
    io = setup.io();
    // hid works on the seam just opened; check() dereferences io, so setUp must have returned 0
    // first.
    hid.setHidIo(io);
    // The virtual mouse is this process's own; a real one may be in use by the window.
    if (!setup.virtualMouse())
        hid.deviceLock().setDirectory(privateRuntimeDirectory());
    return 0;
}

bool CliContext::check()
{
    scan = scanDevices(DataPaths::deviceTable(), *io, setup.emulation());
    applyScan(hid, scan);
    if (scan.selected < 0) {
        // A mouse that is there but whose entry cannot be used is named, not taken for absent.
        const auto invalid = std::find_if(scan.checks.cbegin(), scan.checks.cend(), [](const EntryCheck &check) {
            return check.state == EntryCheck::State::Invalid;
        });
        // Only the first invalid entry is named; with none, the mouse counts as absent.
        report(invalid != scan.checks.cend() ? invalid->detail
                                           : QStringLiteral("no device of the device table is connected"));
        return false;
    }
    return true;
}

bool CliContext::connect()
{
    if (!check())
        return false;
    // After the check selects a mouse, beginOperation takes the device lock; its error text is
    // what gets reported.
    if (!hid.beginOperation()) {
        report(hid.deviceLock().error());
        return false;
    }
    return true;
}

bool CliArgs::hexByte(const QString &text, uchar *value)
{
    QString digits = text;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const uint v = digits.toUInt(&ok, 16);
    // At most two digits after an optional 0x: "0x1f" gives 0x1F, while "0x" alone and "1ff" are
    // refused.
    if (!ok || digits.isEmpty() || digits.size() > 2 || v > 0xFF)
        return false;
    *value = uchar(v);
    return true;
}

bool CliArgs::byteValue(const QString &text, uchar *value)
{
    bool ok = false;
    // Decimal unless 0x leads, with no limit on digits: "12" and "0x000c" both give 12, and "256"
    // fails the range check.
    const uint v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                              : text.toUInt(&ok, 10);
    if (!ok || v > 0xFF)
        return false;
    *value = uchar(v);
    return true;
}

bool CliArgs::hexBlock(const QString &text, QByteArray *bytes)
{
    QString digits = text;
    // Whitespace goes first, so only one 0x at the very start is allowed: "0x0A 1B" passes, "0A
    // 0x1B" does not.
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    // An even count of hex digits; an empty string matches and yields no bytes.
    static const QRegularExpression hexOnly(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    if (!hexOnly.match(digits).hasMatch())
        return false;
    *bytes = QByteArray::fromHex(digits.toLatin1());
    return true;
}

QString CliArgs::hex(const uchar *data, int length)
{
    // Upper case, one space between bytes: {0x0a, 0x1b} prints as "0A 1B", a form hexBlock reads
    // back.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(data), length).toHex(' ').toUpper());
}
