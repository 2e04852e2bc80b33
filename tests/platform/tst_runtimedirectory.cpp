// SPDX-License-Identifier: GPL-3.0-or-later
#include "../backend/expectwarning.h"
#include "runtimedirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

// The runtime directory another user cannot reach: $XDG_RUNTIME_DIR only when it is private, else a
// private directory of the program's own under the temporary directory, else none at all.
class TstRuntimeDirectory : public QObject
{
    Q_OBJECT

private slots:
    void onlyAPrivateDirectoryIsUsed_data();
    void onlyAPrivateDirectoryIsUsed();

private:
    // Makes path a directory with mode; "link:" makes path a link to a private directory,
    // "file" a plain file, "foreign" a private directory of another user.
    static bool make(const QString &path, const QString &kind);
};

bool TstRuntimeDirectory::make(const QString &path, const QString &kind)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == "file")
        return QFile(path).open(QIODevice::WriteOnly);
    if (kind == "link") {
        const QString target = path + QStringLiteral(".target");
        return ::mkdir(QFile::encodeName(target).constData(), 0700) == 0 && QFile::link(target, path);
    }
    if (::mkdir(name.constData(), 0700) != 0)
        return false;
    if (kind == "foreign")
        return ::chown(name.constData(), 65534, 65534) == 0;
    return ::chmod(name.constData(), mode_t(kind.toUInt(nullptr, 8))) == 0;
}

void TstRuntimeDirectory::onlyAPrivateDirectoryIsUsed_data()
{
    // How $XDG_RUNTIME_DIR and <tmp>/ospra-<uid> are before the call ("" = absent), and which is used.
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("used");  // "runtime", "own" or a part of the reason for none
    QTest::addColumn<QString>("spelling");  // what follows the runtime directory's name in the variable
    QTest::newRow("private runtime dir") << "0700" << "" << "runtime" << "";
    QTest::newRow("private runtime dir, trailing slash") << "0700" << "" << "runtime" << "/";
    QTest::newRow("no runtime dir") << "" << "" << "own" << "";
    QTest::newRow("world-writable runtime dir") << "0777" << "" << "own" << "";
    QTest::newRow("runtime dir readable by the group") << "0750" << "" << "own" << "";
    QTest::newRow("runtime dir of another user") << "foreign" << "" << "own" << "";
    QTest::newRow("runtime dir is a link") << "link" << "" << "own" << "";
    QTest::newRow("runtime dir is a link, trailing slash") << "link" << "" << "own" << "/";
    QTest::newRow("runtime dir is a link, two slashes") << "link" << "" << "own" << "//";
    QTest::newRow("runtime dir is a link, named by its dot") << "link" << "" << "own" << "/.";
    QTest::newRow("runtime dir is a file") << "file" << "" << "own" << "";
    QTest::newRow("own dir there already") << "0777" << "0700" << "own" << "";
    QTest::newRow("own dir readable by all") << "" << "0755" << "has mode 0755, not 0700" << "";
    QTest::newRow("own dir of another user") << "" << "foreign" << "belongs to uid 65534" << "";
    QTest::newRow("own dir is a link") << "" << "link" << "is a symbolic link" << "";
    QTest::newRow("own dir is a file") << "0777" << "file" << "is not a directory" << "";
}

void TstRuntimeDirectory::onlyAPrivateDirectoryIsUsed()
{
    QFETCH(QString, runtime);
    QFETCH(QString, own);
    QFETCH(QString, used);
    QFETCH(QString, spelling);
    if ((runtime == "foreign" || own == "foreign") && ::getuid() != 0)
        QSKIP("only root can give a directory to another user");
    QTemporaryDir tmp;
    const QString runtimePath = tmp.filePath(QStringLiteral("runtime"));
    const QString ownPath = tmp.filePath(QStringLiteral("ospra-%1").arg(::getuid()));
    QVERIFY(runtime.isEmpty() || make(runtimePath, runtime));
    QVERIFY(own.isEmpty() || make(ownPath, own));
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimePath + spelling));

    // A runtime directory that is there but not private is passed over, and the log says why.
    if (!runtime.isEmpty() && runtime != QLatin1String("0700"))
        expectWarning("^not using XDG_RUNTIME_DIR: " + QRegularExpression::escape(runtimePath) + " ");
    QString why;
    const QString directory = privateRuntimeDirectory(&why);
    if (used == "runtime") {
        QCOMPARE(directory, runtimePath);
    } else if (used == "own") {
        QCOMPARE(directory, ownPath);
        struct stat info;
        QCOMPARE(::lstat(QFile::encodeName(ownPath).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
        QCOMPARE(info.st_uid, ::getuid());
    } else {
        QCOMPARE(directory, QString());
        QVERIFY2(why.contains(used), qPrintable(why));
        QVERIFY2(why.contains(ownPath), qPrintable(why));
    }
}

QTEST_GUILESS_MAIN(TstRuntimeDirectory)
#include "tst_runtimedirectory.moc"
