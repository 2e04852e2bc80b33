// SPDX-License-Identifier: GPL-3.0-or-later
#include "autostart.h"

#include "atomicfile.h"
#include "buildinfo.h"
#include "storelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {

// An Exec argument: quoted, with the characters a quoted argument reserves escaped, when it holds
// anything beyond plain path characters.
QString execArgument(const QString &argument)
{
    static const QString plain = QStringLiteral("-_./+,:@");
    const bool quote = argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(), [](QChar c) {
                           return !(c.isLetterOrNumber() || plain.contains(c));
                       });
    if (!quote)
        return argument;
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The file's string escapes apply before the quoting: each backslash is written twice. A literal
    // percent sign is doubled in every Exec value.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString Autostart::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/" OSPRA_APP_ID ".desktop");
}

QByteArray Autostart::entry(const QString &program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=ospra\n"
                          "Comment=Mouse configuration in the tray\n"
                          "Exec=%1 --hidden\n"
                          "Icon=" OSPRA_APP_ID "\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgument(program))
        .toUtf8();
}

bool Autostart::apply(bool on, const QString &program, QString *why)
{
    const QString path = entryPath();
    if (!on) {
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return true;
        *why = QStringLiteral("cannot remove the autostart entry %1").arg(path);
        qCWarning(lcStore) << *why;
        return false;
    }
    QString error = QStringLiteral("cannot create its folder");
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !AtomicFile::write(path, entry(program), &error)) {
        *why = QStringLiteral("cannot write the autostart entry %1: %2").arg(path, error);
        qCWarning(lcStore) << *why;
        return false;
    }
    return true;
}
