// SPDX-License-Identifier: GPL-3.0-or-later
#include "filechooser.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TstFileChooser : public QObject
{
    Q_OBJECT

private slots:
    void savedNamesCarryTheFilterSuffix_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // The filter's suffix is appended unless the name already ends with it, ignoring case.
        // Another extension is kept, so x.ini becomes x.ini.pf. A dot in a folder name does not
        // count, and a "(*)" filter adds nothing.
        QTest::newRow("typed without a suffix") << "/tmp/x" << "Profile(*.pf)" << "/tmp/x.pf";
        QTest::newRow("another suffix is kept, the filter's added") << "/tmp/x.ini" << "Profile(*.pf)" << "/tmp/x.ini.pf";
        QTest::newRow("already right") << "/tmp/x.pf" << "Profile(*.pf)" << "/tmp/x.pf";
        QTest::newRow("right in capitals") << "/tmp/x.MC" << "Macro(*.mc)" << "/tmp/x.MC";
        QTest::newRow("dot in a folder name") << "/tmp/my.files/x" << "Macro(*.mc)" << "/tmp/my.files/x.mc";
        QTest::newRow("cancelled stays empty") << "" << "Macro(*.mc)" << "";
        QTest::newRow("a filter without a suffix") << "/tmp/x" << "All files(*)" << "/tmp/x";
    }
    void savedNamesCarryTheFilterSuffix()
    {
        QFETCH(QString, path);
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(FileChooser::withSuffix(path, filter), expected);
    }

    // A documents folder that does not exist must not become the dialog's start, whose name field
    // would then read "Documents".
    void startsInDocumentsOrHome()
    {
        QTemporaryDir home;
        // The previous values are kept so they can be restored afterwards. XDG_CONFIG_HOME points
        // into the temporary home, so no user-dirs file from the real session moves the documents
        // folder.
        const QByteArray previousHome = qgetenv("HOME");
        const QByteArray previousDocuments = qgetenv("XDG_DOCUMENTS_DIR");
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_DOCUMENTS_DIR");
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());

        // No Documents folder exists yet, so the home folder is expected.
        QCOMPARE(FileChooser::startFolder(), QDir::homePath());
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        QCOMPARE(FileChooser::startFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // Canonical paths are compared so that symlinks in the temporary path do not break the
        // comparison.
        QCOMPARE(QFileInfo(FileChooser::startFolder()).canonicalFilePath(),
                 QFileInfo(home.filePath(QStringLiteral("Documents"))).canonicalFilePath());

        qputenv("HOME", previousHome);
        if (!previousDocuments.isEmpty())
            qputenv("XDG_DOCUMENTS_DIR", previousDocuments);
    }
};

QTEST_GUILESS_MAIN(TstFileChooser)
#include "tst_filechooser.moc"
