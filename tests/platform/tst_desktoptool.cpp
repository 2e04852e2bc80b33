// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoptool.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// QFETCH and addColumn need a registered metatype, so the optional output can be a data column.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

// What the pointer settings learn from a desktop tool: its output, or a logged failure and no longer
// than the time they allow it.
class DesktopToolTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a shell script body, the output expected back (nullopt for any failure) and a
    // fragment of the logged reason (empty when nothing is logged).
    void outcomes_data()
    {
        QTest::addColumn<QString>("script");  // empty: there is no such program
        QTest::addColumn<std::optional<QByteArray>>("output");
        QTest::addColumn<QString>("reason");
        // "$@" echoes the two arguments, so the result is stdout as written, trailing newline
        // included.
        QTest::newRow("answers") << "echo \"$@\"" << std::optional<QByteArray>("one two\n") << QString();
        // The script prints to stdout before failing; a non-zero exit must yield no output at all.
        // The stderr text must appear in the reason after the exit code.
        QTest::newRow("exits non-zero") << "echo partial; echo 'No such key' >&2; exit 3"
                                        << std::optional<QByteArray>() << "exited with 3 saying No such key";
        // $$ is the shell's own pid, so the tool dies by signal instead of exiting.
        QTest::newRow("crashes") << "kill -SEGV $$" << std::optional<QByteArray>() << "crashed";
        // exec makes sleep the tool process itself, so a 30 s run far past the 300 ms limit must
        // be cut off.
        QTest::newRow("hangs") << "exec sleep 30" << std::optional<QByteArray>() << "did not finish within 300 ms";
        // A null script means no file is written, so the path names nothing that can be started.
        QTest::newRow("missing") << QString() << std::optional<QByteArray>() << "could not start:";
    }
    void outcomes()
    {
        QFETCH(QString, script);
        QFETCH(std::optional<QByteArray>, output);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("tool"));
        // isNull, not isEmpty: only the "missing" row's QString() skips writing the script.
        if (!script.isNull()) {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n" + script.toUtf8() + "\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Failing rows expect one debug line that starts with the program and its arguments and
        // later contains the reason. Any other line, or none, fails the test.
        if (!reason.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^" + QRegularExpression::escape(program + " one two ") + ".*"
                                                                + QRegularExpression::escape(reason)));
        QElapsedTimer timer;
        timer.start();
        const std::optional<QByteArray> result = runDesktopTool(program, {QStringLiteral("one"), QStringLiteral("two")}, 300);
        // 3000 ms, ten times the tool's 300 ms limit, shows the wait was cut short without being
        // tight on a slow machine.
        QVERIFY2(timer.elapsed() < 3000, "a hung tool held the caller past its time");
        // Compares the optionals whole, so an empty output differs from no output.
        QCOMPARE(result, output);
    }
};

QTEST_GUILESS_MAIN(DesktopToolTest)
#include "tst_desktoptool.moc"
