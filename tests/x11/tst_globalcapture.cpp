// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputhookmanager.h"
#include "xvfbserver.h"

#include <QTest>

// Keys and clicks made with xdotool on a virtual X server reach the hook callbacks as the usages
// and button codes the mouse stores, although no window of ours has the focus.
namespace {

// Collects one report per callback across a row; it lives at file scope because the hooks take
// plain function pointers, given a null context here.
QStringList reports;

// A usage as two uppercase hex digits and + for down or - for up: usage 0x04 pressed gives "04+".
void recordKey(uchar usage, uchar isDown, void *)
{
    reports << QStringLiteral("%1%2").arg(usage, 2, 16, QLatin1Char('0')).toUpper().arg(QLatin1Char(isDown ? '+' : '-'));
}

// Code in hex, direction, then the position the hook passed: code 0xF0 released at 120,340 gives
// "F0-@120,340".
void recordMouse(uchar code, uchar isDown, uint x, uint y, void *)
{
    reports << QStringLiteral("%1%2@%3,%4").arg(code, 2, 16).toUpper().arg(QLatin1Char(isDown ? '+' : '-')).arg(x).arg(y);
}

} // namespace

class GlobalCaptureTest : public XvfbTestCase
{
    Q_OBJECT

private slots:
    void capturesKeysAndButtons_data()
    {
        QTest::addColumn<QStringList>("xdotool");
        QTest::addColumn<QStringList>("expected");
        // The second keydown of a held key must not add a second press: one down and one up only.
        QTest::newRow("A held") << QStringList{"keydown a", "sleep 0.12", "keydown a", "keyup a"}
                                << QStringList{"04+", "04-"};
        // Keypad Enter comes first, so the order shows that the two Enters are told apart.
        QTest::newRow("keypad enter and enter") << QStringList{"key KP_Enter Return"}
                                                << QStringList{"58+", "58-", "28+", "28-"};
        // Numbers are X keycodes (evdev code + 8): right Shift, right Ctrl; left Alt, Print Screen.
        QTest::newRow("right shift and right ctrl") << QStringList{"key 62 105"}
                                                    << QStringList{"E5+", "E5-", "E4+", "E4-"};
        QTest::newRow("alt print screen") << QStringList{"keydown 64", "keydown 107", "keyup 107", "keyup 64"}
                                          << QStringList{"E2+", "46+", "46-", "E2-"};
        QTest::newRow("arrows and delete") << QStringList{"key Up Left Delete"}
                                           << QStringList{"52+", "52-", "50+", "50-", "4C+", "4C-"};
        QTest::newRow("left double click")
            << QStringList{"mousemove 120 340", "click --repeat 2 --delay 30 1"}
            << QStringList{"F0+@120,340", "F0-@120,340", "F0+@120,340", "F0-@120,340"};
        QTest::newRow("right and middle") << QStringList{"mousemove 7 9", "click 3", "click 2"}
                                          << QStringList{"F1+@7,9", "F1-@7,9", "F2+@7,9", "F2-@7,9"};
        // Wheel turns and button 8 must leave no reports.
        QTest::newRow("wheel and side buttons") << QStringList{"click 4", "click 5", "click 8"} << QStringList{};
    }
    void capturesKeysAndButtons()
    {
        QFETCH(QStringList, xdotool);
        QFETCH(QStringList, expected);
        InputHookManager manager(false);
        QVERIFY(manager.capturesDesktopWide());
        manager.setKeyboardCallback(recordKey, nullptr);
        manager.setMouseCallback(recordMouse, nullptr);
        // Cleared after the callbacks are set, so each row starts with only its own events.
        reports.clear();

        // One xdotool run, its steps chained, then a marker key that tells when all has arrived.
        QStringList arguments;
        for (const QString &step : xdotool)
            arguments << step.split(u' ') << QStringLiteral("sleep") << QStringLiteral("0.02");
        arguments << QStringLiteral("key") << QStringLiteral("F9");
        QVERIFY(XvfbServer::xdotool(arguments));
        // F9 is sent last and reports as usage 42. Once its release is in, every earlier event has
        // arrived.
        QTRY_VERIFY_WITH_TIMEOUT(reports.contains(QStringLiteral("42-")), 5000);
        reports.removeAll(QStringLiteral("42+"));
        reports.removeAll(QStringLiteral("42-"));
        QCOMPARE(reports, expected);
    }

    void withoutDisplayOnlyOurWindowsAreWatched()
    {
        const QByteArray display = qgetenv("DISPLAY");
        // The display number has no server, so the manager is built with no X connection. DISPLAY
        // is restored right after, before anything else uses it.
        qputenv("DISPLAY", ":4093");
        // Both debug messages are expected, and the test fails if either is missing.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no X display")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no desktop-wide key capture here; keys and buttons are recorded while")));
        InputHookManager manager(false);
        qputenv("DISPLAY", display);
        QVERIFY(!manager.capturesDesktopWide());
    }

};

QTEST_MAIN(GlobalCaptureTest)
#include "tst_globalcapture.moc"
