// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QProcess>
#include <QTest>

// The build tools that write the translated desktop files, as a test runs them.
namespace BuildTool {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs tool with args and checks that it refuses as the build needs it to: status 1, message on
// standard error, and nothing written at out.
inline void expectRefusal(const QString &tool, const QStringList &args, const QString &out, const QString &message)
{
    QProcess process;
    process.start(tool, args);
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY(!QFile::exists(out));
}

} // namespace BuildTool
