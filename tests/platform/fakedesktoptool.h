// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A desktop settings tool stand-in: a shell script named like the real tool and alone on PATH (so
// child processes find it too) that appends its arguments to a log, then runs body.
struct FakeDesktopTool
{
    FakeDesktopTool(const QString &name, const QString &body)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n%2\n").arg(log(), body).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toUtf8());
    }
    ~FakeDesktopTool() { qputenv("PATH", oldPath); }
    QString log() const { return dir.filePath(QStringLiteral("calls")); }
    QStringList calls() const
    {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QByteArray oldPath;
};

// gsettings answering as on a GNOME system: the mouse schema lists its keys, speed and double-click
// among them, and takes every write. A non-empty argument replaces the answer to one command.
inline QString gnomeGsettings(const QString &listKeys = {}, const QString &writable = {}, const QString &set = {})
{
    return QStringLiteral("case \"$1\" in\nlist-keys) %1 ;;\nwritable) %2 ;;\nset) %3 ;;\n*) exit 1 ;;\nesac")
        .arg(listKeys.isEmpty() ? QStringLiteral("printf 'accel-profile\\ndouble-click\\nleft-handed\\nspeed\\n'") : listKeys,
             writable.isEmpty() ? QStringLiteral("echo true") : writable, set.isEmpty() ? QStringLiteral("exit 0") : set);
}
