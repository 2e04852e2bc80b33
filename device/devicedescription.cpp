// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicedescription.h"

#include "atomicfile.h"
#include "devicecaps.h"
#include "inifile.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

// The category name ospra.devices is also used for the device table's warnings, so one logging
// rule switches both.
Q_LOGGING_CATEGORY(lcDescription, "ospra.devices")

namespace {

// These are the only keys a section may hold. readSection reports any other key, so a misspelt key
// is named as unknown before its correct spelling is named as missing.
const QStringList kKeys{QStringLiteral("family"), QStringLiteral("keys"),    QStringLiteral("colorful"),
                        QStringLiteral("lighting55328"), QStringLiteral("recoil"), QStringLiteral("sensor"),
                        QStringLiteral("dpiMin"), QStringLiteral("dpiMax"), QStringLiteral("dpiStep")};

// The section's values, or why they are not a description. Every key must be there: a description
// with a gap would stand in a default for what the mouse is.
struct SectionReader
{
    const QSettings &settings;
    // Only the first problem is kept: each reader sets it only while it is empty, so later keys
    // are still read but cannot replace the reason.
    QString problem;

    QString text(const QString &key)
    {
        if (!settings.contains(key) && problem.isEmpty())
            problem = QStringLiteral("%1 is missing").arg(key);
        // A missing key reads as empty text, so flag and number go on with "" and cannot overwrite
        // the missing-key reason.
        return settings.value(key).toString();
    }
    bool flag(const QString &key)
    {
        const QString value = text(key);
        // Only the exact lower-case words count. "True" or "1" is a problem and reads as false.
        if (value != QLatin1String("true") && value != QLatin1String("false") && problem.isEmpty())
            problem = QStringLiteral("%1 %2 is not true or false").arg(key, value);
        return value == QLatin1String("true");
    }
    int number(const QString &key, int low, int high)
    {
        const QString value = text(key);
        bool ok = false;
        // toInt fails on empty text and on text such as "800.5", and n is then 0, so ok covers
        // both a missing key and a bad value.
        const int n = value.toInt(&ok);
        // For example, dpiMin 0 checked against 1 to 65535 gives "dpiMin 0 is not 1 to 65535".
        if ((!ok || n < low || n > high) && problem.isEmpty())
            problem = QStringLiteral("%1 %2 is not %3 to %4").arg(key, value).arg(low).arg(high);
        return n;
    }
};

// These checks span several keys. They run only when every key read cleanly, so dpiStep is at
// least 1 here and the modulo cannot divide by zero.
QString rangeProblem(const DeviceDescription &d)
{
    if (d.family != QLatin1String("553") && d.family != QLatin1String("560"))
        return QStringLiteral("family %1 is not 553 or 560").arg(d.family);
    if (d.sensor.isEmpty())
        return QStringLiteral("sensor is empty");
    if (d.dpiMin >= d.dpiMax)
        return QStringLiteral("dpiMin %1 is not below dpiMax %2").arg(d.dpiMin).arg(d.dpiMax);
    // Example: dpiMin 100 and dpiMax 26000 span 25900. A step of 50 divides it, but a step of 300
    // leaves 100 and is refused.
    if ((d.dpiMax - d.dpiMin) % d.dpiStep != 0)
        return QStringLiteral("dpiMin %1 to dpiMax %2 is no whole number of dpiStep %3").arg(d.dpiMin).arg(d.dpiMax).arg(d.dpiStep);
    return {};
}

std::optional<DeviceDescription> readSection(QSettings &settings, const QString &section, QString *why)
{
    settings.beginGroup(section);
    // Unknown keys are checked before any value is read, so that reason wins over any later one.
    for (const QString &key : settings.childKeys()) {
        if (!kKeys.contains(key) && why->isEmpty())
            *why = QStringLiteral("%1 is not a key of a description").arg(key);
    }
    // The reader takes the unknown-key reason, if there is one, as its problem, which blocks every
    // later reason.
    SectionReader read{settings, *why};
    DeviceDescription d;
    d.family = read.text(QStringLiteral("family"));
    d.keys = read.number(QStringLiteral("keys"), 1, DeviceCaps::kMaxKeys);
    d.colorful = read.flag(QStringLiteral("colorful"));
    d.lighting55328 = read.flag(QStringLiteral("lighting55328"));
    d.recoil = read.flag(QStringLiteral("recoil"));
    d.sensor = read.text(QStringLiteral("sensor"));
    // A stage is sent as one code of up to 16 bits of DPI.
    d.dpiMin = read.number(QStringLiteral("dpiMin"), 1, 65535);
    d.dpiMax = read.number(QStringLiteral("dpiMax"), 1, 65535);
    d.dpiStep = read.number(QStringLiteral("dpiStep"), 1, 65535);
    // Leaves settings at the top level for the next section and for readFile's check of keys
    // outside a section.
    settings.endGroup();
    *why = read.problem.isEmpty() ? rangeProblem(d) : read.problem;
    if (!why->isEmpty())
        return std::nullopt;
    return d;
}

// The shipped file is a resource of the program; one named by the environment is read as a
// settings file is, refusing a pipe or an oversized file.
bool readBytes(const QString &path, QByteArray *bytes, QString *error)
{
    if (!path.startsWith(QLatin1String(":/")))
        return AtomicFile::read(path, bytes, error);
    // A resource path is opened directly with QFile.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    return true;
}

// Each problem of a description file once per run: the device check reads the file again on every
// hotplug.
void warnOnce(const QStringList &problems)
{
    // The set and the mutex are shared by every call. The lock keeps two threads from inserting
    // into the set at once.
    static QSet<QString> warned;
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    for (const QString &problem : problems) {
        // Problem texts include the file's path, so the same fault in another file is warned about
        // again.
        if (!warned.contains(problem)) {
            warned.insert(problem);
            qCWarning(lcDescription).noquote() << problem;
        }
    }
}

} // namespace

QHash<quint32, DeviceDescription> DeviceDescription::readFile(const QString &path, QStringList *problems)
{
    QHash<quint32, DeviceDescription> descriptions;
    QByteArray bytes;
    QString error;
    // An unreadable file gives an empty table and one problem, so lookup then finds no vid:pid in
    // it.
    if (!readBytes(path, &bytes, &error)) {
        problems->append(QStringLiteral("%1 cannot be read: %2").arg(path, error));
        return descriptions;
    }
    IniFile::Reader file(bytes, path, &error);
    // A parse error is recorded, but the sections the reader did produce are still read.
    if (!error.isEmpty())
        problems->append(error);
    QSettings &settings = file.settings();
    // Section names must be exactly four lower-case hex digits, a colon and four more, such as
    // "abcd:0123". Upper-case digits do not match.
    static const QRegularExpression id(QStringLiteral("^([0-9a-f]{4}):([0-9a-f]{4})$"));
    for (const QString &section : settings.childGroups()) {
        const QRegularExpressionMatch match = id.match(section);
        QString why;
        // readSection runs only for a matching name, so why stays empty for a bad name until it is
        // set just below.
        const std::optional<DeviceDescription> d = match.hasMatch() ? readSection(settings, section, &why) : std::nullopt;
        if (!match.hasMatch())
            why = QStringLiteral("it is not named vid:pid");
        if (!d) {
            problems->append(QStringLiteral("%1 [%2] is no description: %3").arg(path, section, why));
            continue;
        }
        // The captures convert as hex, so "abcd:0123" gives idOf(0xabcd, 0x0123) = 0xabcd0123.
        // insert replaces any earlier description under the same id.
        descriptions.insert(idOf(quint16(match.captured(1).toUInt(nullptr, 16)), quint16(match.captured(2).toUInt(nullptr, 16))), *d);
    }
    // Top-level keys belong to no mouse. They are ignored apart from this problem.
    if (!settings.childKeys().isEmpty())
        problems->append(QStringLiteral("%1 holds keys outside a section").arg(path));
    return descriptions;
}

QString DeviceDescription::shippedFile()
{
    return QStringLiteral(":/ospra/devices.ini");
}

QString DeviceDescription::file()
{
    // An unset or empty variable selects the shipped file.
    const QString chosen = qEnvironmentVariable("OSPRA_DEVICES_FILE");
    return chosen.isEmpty() ? shippedFile() : chosen;
}

std::optional<DeviceDescription> DeviceDescription::lookup(quint16 vid, quint16 pid, QString *why)
{
    const QString path = file();
    QStringList problems;
    // The built-in file never changes, and every device check asks it for each entry of the table.
    static const QHash<quint32, DeviceDescription> shipped = readFile(shippedFile(), &problems);
    // A chosen file is read again on every call, so an edit shows at the next device check.
    const QHash<quint32, DeviceDescription> descriptions = path == shippedFile() ? shipped : readFile(path, &problems);
    warnOnce(problems);
    const auto found = descriptions.constFind(idOf(vid, pid));
    // why is written only when nothing is found. For example, vid 0x1a and pid 0x2b give "...
    // describes no mouse 001a:002b".
    if (found != descriptions.cend())
        return *found;
    *why = QStringLiteral("%1 describes no mouse %2:%3")
               .arg(path, QStringLiteral("%1").arg(vid, 4, 16, QLatin1Char('0')), QStringLiteral("%1").arg(pid, 4, 16, QLatin1Char('0')));
    return std::nullopt;
}
