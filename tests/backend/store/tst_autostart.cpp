// SPDX-License-Identifier: GPL-3.0-or-later
#include "autostart.h"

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
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/ospra" << "Exec=/usr/bin/ospra --hidden";
        QTest::newRow("space") << "/opt/my apps/ospra" << "Exec=\"/opt/my apps/ospra\" --hidden";
        QTest::newRow("quote and dollar") << "/opt/a\"b$c/ospra" << "Exec=\"/opt/a\\\\\"b\\\\$c/ospra\" --hidden";
        QTest::newRow("percent") << "/opt/100%/ospra" << "Exec=\"/opt/100%%/ospra\" --hidden";
    }
    void execLineQuotesWhatItMust()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("entry.desktop"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Autostart::entry(program));
        file.close();
        QVERIFY(QString::fromUtf8(Autostart::entry(program)).split(QLatin1Char('\n')).contains(exec));
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {path});
        QVERIFY(validate.waitForFinished());
        QCOMPARE(validate.exitCode(), 0);
        QCOMPARE(validate.readAll(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(AutostartTest)
#include "tst_autostart.moc"
