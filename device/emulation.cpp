// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation.h"

#include "atomicfile.h"
#include "devicetable.h"

namespace {

using Fault = VirtualMouse::Fault;

// Ties the word written in the emulation text to the fault staged on the virtual mouse.
struct FaultName
{
    const char *name;
    Fault fault;
    bool needsTransfer;  // a moment, not a state: only meaningful at one transfer
};

// faultKinds lists the faults in this order in its error text.
const FaultName kFaults[] = {
    {"noanswer", Fault::NoAnswer, false}, {"failwrite", Fault::FailWrite, false}, {"shortread", Fault::ShortRead, false},
    {"failopen", Fault::FailOpen, false}, {"denyopen", Fault::DenyOpen, false},   {"unplug", Fault::Unplug, true},
    {"late", Fault::Late, false},         {"corrupt", Fault::Corrupt, false},     {"replug", Fault::Replug, true},
};
// second switches on a second virtual mouse. It is no fault, and it takes no @N.
const char kSecond[] = "second";

// "KIND" or "KIND@N" with N > 0 into emulation; the reason in *why otherwise.
bool parseFault(const QString &text, Emulation &emulation, QString *why)
{
    // This is the text before the first @, or all of it when there is no @.
    const QString kind = text.section(QLatin1Char('@'), 0, 0);
    const bool hasAt = text.contains(QLatin1Char('@'));
    // "second@N" fails this test, then finds no row in the table and is reported as unknown.
    if (kind == QLatin1String(kSecond) && !hasAt) {
        emulation.secondMouse = true;
        return true;
    }
    for (const FaultName &row : kFaults) {
        if (kind != QLatin1String(row.name))
            continue;
        bool ok = true;
        // Without @ the fault is staged at 0. "late@3" stages at 3, while "late@0" and "late@x"
        // fail.
        const int at = hasAt ? text.section(QLatin1Char('@'), 1).toInt(&ok) : 0;
        if (!ok || (hasAt && at < 1)) {
            *why = QStringLiteral("fault %1: '@%2' is not a transfer number (1, 2, ...)").arg(kind, text.section(QLatin1Char('@'), 1));
            return false;
        }
        // unplug and replug without @N are refused, since each is a single moment.
        if (row.needsTransfer && !hasAt) {
            *why = QStringLiteral("fault %1 needs the transfer it happens at: %1@N").arg(kind);
            return false;
        }
        // Repeated options append again, so one kind can be staged at several transfers.
        emulation.faults.append({row.fault, at});
        return true;
    }
    *why = QStringLiteral("unknown fault '%1' (one of %2)").arg(kind, Emulation::faultKinds().join(QStringLiteral(", ")));
    // Reached only when no row matched and the text is not "second".
    return false;
}

// One KIND[@N] a line; empty lines and lines starting with # are skipped. Only a regular file of
// sane size is read, so a pipe or a device named here cannot hold the program up.
bool parseFaultFile(const QString &path, Emulation &emulation, QString *why)
{
    QByteArray bytes;
    QString problem;
    if (!AtomicFile::read(path, &bytes, &problem)) {
        *why = QStringLiteral("cannot read fault file: %1").arg(problem);
        return false;
    }
    // number counts skipped lines too, so a bad third line is reported as "path:3: ...".
    int number = 0;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        ++number;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The first bad line ends the read. Faults appended from earlier lines are dropped,
        // because parse then returns nothing.
        if (!parseFault(line, emulation, why)) {
            *why = QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(*why);
            return false;
        }
    }
    return true;
}

} // namespace

QStringList Emulation::faultKinds()
{
    QStringList names;
    for (const FaultName &row : kFaults)
        names << QString::fromLatin1(row.name) + (row.needsTransfer ? QStringLiteral("@N") : QStringLiteral("[@N]"));
    names << QString::fromLatin1(kSecond);
    return names;
}

std::optional<Emulation> Emulation::parse(const QString &text, QString *error)
{
    const QStringList parts = text.split(QLatin1Char(','));
    Emulation emulation;
    // With no comma the first part is the whole text. Trimming lets " 560 , encoded" parse.
    emulation.family = parts.value(0).trimmed();
    // error may be null, and the reason is then dropped.
    auto fail = [&](const QString &why) -> std::optional<Emulation> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (emulation.family != QLatin1String("553") && emulation.family != QLatin1String("560"))
        return fail(QStringLiteral("unknown model '%1' (553 or 560, optionally ,encoded ,report=32|64 ,fault=KIND[@N] ,faults=FILE)")
                        .arg(text));
    for (int i = 1; i < parts.size(); ++i) {
        const QString option = parts.at(i).trimmed();
        if (option == QLatin1String("encoded")) {
            emulation.encoded = true;
        } else if (option.startsWith(QLatin1String("report="))) {
            bool ok = false;
            // "report=" is seven characters, so mid(7) is the number. "report=48" fails below.
            const int length = option.mid(7).toInt(&ok);
            if (!ok || (length != 32 && length != 64))
                return fail(QStringLiteral("report length must be 32 or 64, not '%1'").arg(option.mid(7)));
            emulation.reportLength = length;
        } else if (option.startsWith(QLatin1String("fault="))) {
            QString why;
            // "fault=" is six characters, and "faults=" does not start with it, so the two options
            // never overlap.
            if (!parseFault(option.mid(6), emulation, &why))
                return fail(why);
        } else if (option.startsWith(QLatin1String("faults="))) {
            QString why;
            if (!parseFaultFile(option.mid(7), emulation, &why))
                return fail(why);
        } else {
            // The first unknown option fails the whole text, even after valid ones.
            return fail(QStringLiteral("unknown emulation option '%1'").arg(option));
        }
    }
    return emulation;
}

bool Emulation::applyTo(QList<DeviceDescriptor> &devices) const
{
    // Only the first type-1 entry changes. The result is false when the table has no mouse entry.
    const int index = DeviceTable::firstMouse(devices);
    if (index < 0)
        return false;
    DeviceDescriptor &entry = devices[index];
    // Only options given in the text override the table. Without ",encoded" or ",report=" the
    // entry keeps its own values.
    if (encoded)
        entry.isEncode = *encoded;
    if (reportLength)
        entry.reportLength = *reportLength;
    return true;
}

VirtualMouseModel Emulation::modelFor(const DeviceDescriptor &entry) const
{
    // The model takes the family from the emulation and every other value from the entry, so after
    // applyTo it carries any override.
    VirtualMouseModel model;
    model.family = family;
    model.encoded = entry.isEncode;
    model.reportLength = entry.reportLength;
    model.sCode = entry.sCode;
    model.vid = entry.vid;
    model.pid = entry.pid;
    model.usagePage = entry.usagePage;
    model.usage = entry.usage;
    model.usagePage2 = entry.usagePage2;
    model.usage2 = entry.usage2;
    return model;
}

void Emulation::stageOn(VirtualMouse &mouse) const
{
    mouse.setFault(VirtualMouse::Fault::None);
    // Each staged fault is added with its transfer number, in the order the text gave them.
    for (const StagedFault &staged : faults)
        mouse.addFault(staged.fault, staged.at);
    mouse.setSecondMouse(secondMouse);
}
