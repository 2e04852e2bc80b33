// SPDX-License-Identifier: GPL-3.0-or-later
#include "autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The autostart entry: an Exec line that starts the program wherever it lies, in a file the desktop
// accepts.
class AutostartTest : public QObject
{
    Q_OBJECT

private slots:
    void execLineQuotesWhatItMust_data()
    {
        // TryExec keeps the path unquoted and only doubles backslashes. Exec quotes a path with a
        // space or a special character, puts a backslash before " and $, doubles that backslash
        // for the file's string escaping, and turns % into %%.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("tryExec");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/ospra" << "" << "TryExec=/usr/bin/ospra" << "Exec=/usr/bin/ospra --hidden";
        QTest::newRow("space") << "/opt/my apps/ospra" << "" << "TryExec=/opt/my apps/ospra"
                               << "Exec=\"/opt/my apps/ospra\" --hidden";
        QTest::newRow("quote and dollar") << "/opt/a\"b$c/ospra" << "" << "TryExec=/opt/a\"b$c/ospra"
                                          << "Exec=\"/opt/a\\\\\"b\\\\$c/ospra\" --hidden";
        QTest::newRow("percent") << "/opt/100%/ospra" << "" << "TryExec=/opt/100%/ospra" << "Exec=\"/opt/100%%/ospra\" --hidden";
        QTest::newRow("backslash") << "/opt/a\\b/ospra" << "" << "TryExec=/opt/a\\\\b/ospra"
                                   << "Exec=\"/opt/a\\\\\\\\b/ospra\" --hidden";
        // The data directory is added after --data-dir and follows the same quoting and % rules as
        // the program path.
        QTest::newRow("data directory") << "/usr/bin/ospra" << "/home/u/mouse" << "TryExec=/usr/bin/ospra"
                                        << "Exec=/usr/bin/ospra --hidden --data-dir /home/u/mouse";
        QTest::newRow("data directory with a space and a percent")
            << "/usr/bin/ospra" << "/home/u/my 100% mouse" << "TryExec=/usr/bin/ospra"
            << "Exec=/usr/bin/ospra --hidden --data-dir \"/home/u/my 100%% mouse\"";
    }
    void execLineQuotesWhatItMust()
    {
        QFETCH(QString, program);
        QFETCH(QString, dataDir);
        QFETCH(QString, tryExec);
        QFETCH(QString, exec);
        // The entry is also written to a real .desktop file so that desktop-file-validate can
        // check it. The test needs that tool on PATH.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("entry.desktop"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray entry = Autostart::entry(program, dataDir);
        file.write(entry);
        file.close();
        const QStringList lines = QString::fromUtf8(entry).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(exec), entry.constData());
        QVERIFY2(lines.contains(tryExec), entry.constData());
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {path});
        QVERIFY(validate.waitForFinished());
        QCOMPARE(validate.exitCode(), 0);
        // The validator must exit with 0 and print nothing on standard output, so warnings fail
        // the test too.
        QCOMPARE(validate.readAll(), QByteArray());
    }

    // The comment comes in every language of the data root, the working directory.
    void commentIsTranslated()
    {
        QTemporaryDir root;
        // Autostart::entry() finds the language files under the working directory. Three shipped
        // files are copied into a temporary root, which is made current.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("modules/i18n")));
        for (const char *name : {"English.ini", "German.ini", "ChineseTraditional.ini"})
            QVERIFY(QFile::copy(QStringLiteral(OSPRA_SHIPPED_ROOT "/modules/i18n/") + QLatin1String(name),
                                root.filePath(QStringLiteral("modules/i18n/")) + QLatin1String(name)));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root.path()));
        const QStringList lines = QString::fromUtf8(Autostart::entry(QStringLiteral("/usr/bin/ospra"))).split(QLatin1Char('\n'));
        // The previous directory is restored before any check, so a failing check leaves the
        // working directory as it was.
        QVERIFY(QDir::setCurrent(previous));
        // The ChineseTraditional file yields both a zh_TW and a zh_HK line.
        for (const QString &line : {QStringLiteral("Comment=Mouse configuration in the tray"),
                                    QStringLiteral("Comment[de]=Mauseinstellungen im Systembereich"),
                                    QStringLiteral("Comment[zh_TW]=系統匣中的滑鼠設定"),
                                    QStringLiteral("Comment[zh_HK]=系統匣中的滑鼠設定")})
            QVERIFY2(lines.contains(line), qPrintable(lines.join('\n')));
        // No Japanese file was copied, so no Comment[ja] line may appear.
        QVERIFY(!lines.join('\n').contains(QStringLiteral("Comment[ja]")));
    }
};

// A console main for the test object. The moc include is needed because the class is declared in
// this .cpp.
QTEST_GUILESS_MAIN(AutostartTest)
#include "tst_autostart.moc"
