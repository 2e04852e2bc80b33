// SPDX-License-Identifier: GPL-3.0-or-later
#include "mousebedfixture.h"

#include <QTest>
#include <unistd.h>

// The window on the real device path: it follows the mouse as udev reports it coming and going, and
// a mouse this user may not open is the permission panel, said once and never taken for an unplug.
namespace {

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class RealPathWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void windowFollowsTheMouseInAndOut()
    {
        DataDir data;
        QVERIFY(data.isReady());
        MouseBed bed(data.path(), QStringLiteral("553"));
        QVERIFY(bed.isReady());
        Window window(data, bed.environment());
        QVERIFY2(window.waitFor("the window shows: connected"), qPrintable(window.log().join('\n')));

        QCOMPARE(bed.control("unplug").last(), QStringLiteral("ok"));
        QVERIFY2(window.waitFor("the window shows: removed"), qPrintable(window.log().join('\n')));
        QCOMPARE(bed.control("plug").last(), QStringLiteral("ok /dev/hidraw0 /dev/hidraw1"));
        QVERIFY2(window.waitFor("the window shows: connected"), qPrintable(window.log().join('\n')));

        // A second mouse changes nothing for the one in use; with that one gone the window takes the
        // other, and hears its DPI button.
        QCOMPARE(bed.control("add").last(), QStringLiteral("ok 2 /dev/hidraw2 /dev/hidraw3"));
        QCOMPARE(bed.control("unplug 1").last(), QStringLiteral("ok"));
        QVERIFY2(window.waitFor("the window shows: removed"), qPrintable(window.log().join('\n')));
        QVERIFY2(window.waitFor("the window shows: connected"), qPrintable(window.log().join('\n')));
        QCOMPARE(bed.control("await-reader event 2").last(), QStringLiteral("ok"));
        QVERIFY(bed.control("press 2 2").last() != QStringLiteral("ok 0"));
        QVERIFY2(window.waitFor("notice: DPI Switch to"), qPrintable(window.log().join('\n')));

        QCOMPARE(window.linesWith("the window shows:").size(), 5);
        QCOMPARE(window.linesWith("Device Connect").size(), 3);
    }

    // The event node closed to this user: the window says so once, sends the mouse nothing, and a
    // later device check (another mouse plugged in) neither connects nor says it again.
    void eventInterfaceThisUserMayNotOpenIsThePermissionPanel()
    {
        if (::geteuid() != 0)
            QSKIP("runs the window as the user nobody, which needs root");
        DataDir data;
        QVERIFY(data.isReady() && data.openToEveryone());
        MouseBed bed(data.path(), QStringLiteral("553"));
        QVERIFY(bed.isReady());
        QCOMPARE(bed.control("mode command 666").last(), QStringLiteral("ok"));
        QCOMPARE(bed.control("mode event 000").last(), QStringLiteral("ok"));
        QProcessEnvironment env = bed.environment();
        env.insert(QStringLiteral("HOME"), data.path());
        const QString trace = data.filePath(QStringLiteral("window.trace"));

        Window window(data, env, {"--trace", trace}, RunAs::Nobody);
        QVERIFY2(window.waitFor("the window shows: denied"), qPrintable(window.log().join('\n')));
        QCOMPARE(bed.control("add").last(), QStringLiteral("ok 2 /dev/hidraw2 /dev/hidraw3"));
        QVERIFY2(window.waitFor("Device DisConnect"), qPrintable(window.log().join('\n')));

        QCOMPARE(window.linesWith("the window shows:"), QStringList{"ospra.app: the window shows: denied"});
        QCOMPARE(window.linesWith("notice: The mouse is connected but this user may not open it").size(), 1);
        QVERIFY2(window.linesWith("Device Connect").isEmpty(), qPrintable(window.log().join('\n')));
        QVERIFY2(!fileText(trace).contains("set-feature"), qPrintable(fileText(trace)));
    }
};

QTEST_GUILESS_MAIN(RealPathWindowTest)
#include "tst_realpath_window.moc"
