// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "inifile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>

// The stored files of a data root, by path under it: the settings and the macro library.
using FileSet = QMap<QString, QByteArray>;

inline FileSet storedFiles(const QString &root)
{
    FileSet files;
    for (const char *folder : {"modules/setting", "modules/macro", "modules/gun", "modules/i18n"}) {
        QDirIterator it(QDir(root).filePath(QLatin1String(folder)), QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String(".store.lock")))
                continue;
            QFile file(path);
            files.insert(QDir(root).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
        }
    }
    return files;
}

// Puts the files back as they were and removes any other stored file.
inline void restoreFiles(const QString &root, const FileSet &files)
{
    for (const QString &path : storedFiles(root).keys()) {
        if (!files.contains(path))
            QFile::remove(QDir(root).filePath(path));
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(QDir(root).filePath(it.key()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(it.value()), it.value().size());
    }
}

// Every stored settings file is whole: not empty, and taken by the reader.
inline void verifyWhole(const FileSet &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().endsWith(QLatin1String(".keep")))
            continue;
        QVERIFY2(!it.value().isEmpty(), qPrintable(it.key() + QStringLiteral(" is empty")));
        QVERIFY2(!it.key().section(QLatin1Char('/'), -1).startsWith(QLatin1Char('.')),
                 qPrintable(it.key() + QStringLiteral(" is a temporary file left behind")));
        QVERIFY2(IniFile::problem(it.value()).isEmpty(), qPrintable(it.key()));
    }
}

// The commands that seed a data root with macro m1, run by the button at position 1 of profile 0.
inline QList<QStringList> boundMacroCommands()
{
    return {{"profile", "list"},
            {"macro", "create", "m1"},
            {"set", "--force", "mouseMacroKey/0", "m1"},
            {"set", "--force", "mouseKeyMatrix/1", "4", "0", "0", "0"}};
}
