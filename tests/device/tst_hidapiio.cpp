// SPDX-License-Identifier: GPL-3.0-or-later
#include "hidapiio.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <malloc.h>

// Opening a node through hidapi: what does not open, or opens but does not answer as a hidraw node
// (a mouse pulled out between the open and the first question, a name that came back as something
// else), is an error to report, never a crash.
class TstHidApiIo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Freed memory filled with a pattern: a library that uses memory it has freed reads the
        // pattern, not what happened to be left there.
        mallopt(M_PERTURB, 0xa5);
    }

    void nodesThatDoNotAnswerAreErrors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << "missing" << "cannot open %1: No such file or directory";
        QTest::newRow("a plain file") << "file" << "cannot open %1: Inappropriate ioctl for device";
    }

    void nodesThatDoNotAnswerAreErrors()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hidraw0"));
        if (kind == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        HidApiIo io;
        QVERIFY(!io.open(QFile::encodeName(path)));
        QCOMPARE(io.lastError(), error.arg(path));
        QVERIFY(!io.lastOpenDenied());
    }
};

QTEST_GUILESS_MAIN(TstHidApiIo)
#include "tst_hidapiio.moc"
