// SPDX-License-Identifier: GPL-3.0-or-later
#include "autostart.h"

#include "atomicfile.h"
#include "buildinfo.h"
#include "dataroot.h"
#include "desktoptexts.h"
#include "langtables.h"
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

// The comment in English and in every language the data root has a file for. English is built in as
// well, so an entry written beside no language files still says what it starts.
QString commentLines()
{
    const LangTables tables;
    const QString english = QStringLiteral("English");
    const QString comment = tables.hasLanguage(english)
        ? tables.getLangStrings(QStringLiteral("desktop"), english).value(DesktopTexts::AutostartComment)
        : QString();
    QStringList lines{QStringLiteral("Comment=")
                      + DesktopTexts::escaped(comment.isEmpty() ? QStringLiteral("Mouse configuration in the tray") : comment)};
    QStringList missing;
    lines += DesktopTexts::translatedLines(tables, QStringLiteral("Comment"), DesktopTexts::AutostartComment, &missing);
    if (!missing.isEmpty())
        qCDebug(lcStore) << "the autostart entry's comment is not translated:" << missing;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString Autostart::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/" OSPRA_APP_ID ".desktop");
}

QByteArray Autostart::entry(const QString &program, const QString &dataDir)
{
    QString exec = execArgument(program) + QStringLiteral(" --hidden");
    if (!dataDir.isEmpty())
        exec += QStringLiteral(" --data-dir ") + execArgument(dataDir);
    // TryExec: a session skips the entry once the program is uninstalled, instead of failing to start it.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=ospra\n"
                          "%3\n"
                          "TryExec=%1\n"
                          "Exec=%2\n"
                          "Icon=" OSPRA_APP_ID "\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(DesktopTexts::escaped(program), exec, commentLines())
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
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !AtomicFile::write(path, entry(program, DataRoot::explicitRoot()), &error)) {
        *why = QStringLiteral("cannot write the autostart entry %1: %2").arg(path, error);
        qCWarning(lcStore) << *why;
        return false;
    }
    return true;
}
