// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakeinputsource.h"
#include "hookprocedure.h"
#include "inputhookmanager.h"

#include <QTest>

// Events are written as tokens: "+1E" key down with scan code 0x1E, "-1E" key up, "!38" / "~38" the
// system-key (Alt held) down / up messages; suffix "e" sets the extended flag, "a" the Alt flag.
// Mouse events are message numbers with a position: "201@10,20".
// Reports are written as "04+" (usage 0x04 down), "F0-@10,20" (left button up at 10,20).
namespace {

// Builds a keyboard event from one token: the first character picks the message, and any character
// other than '+', '-' or '!' gives SysKeyUp. Trailing 'e' and 'a' are stripped as flags in any
// order before the rest is read as hex, so scan codes must be written in uppercase. For example,
// "+1e" would be read as scan 0x01 with the Extended flag, while "!54a" gives SysKeyDown, AltDown
// and scan 0x54.
KeyboardHookEvent keyEvent(const QString &token)
{
    KeyboardHookEvent event;
    const QChar kind = token.front();
    event.message = kind == u'+' ? HookMessage::KeyDown
        : kind == u'-'           ? HookMessage::KeyUp
        : kind == u'!'           ? HookMessage::SysKeyDown
                                 : HookMessage::SysKeyUp;
    QString rest = token.mid(1);
    while (rest.endsWith(u'e') || rest.endsWith(u'a')) {
        event.flags |= rest.endsWith(u'e') ? HookFlag::Extended : HookFlag::AltDown;
        rest.chop(1);
    }
    // A token that is not valid hex yields scan code 0. "+11E" gives 0x11E, which does not fit in
    // a byte.
    event.scanCode = rest.toUInt(nullptr, 16);
    return event;
}

MouseHookEvent mouseEvent(const QString &token)
{
    // Splits on either '@' or ',', so "201@10,20" becomes message 0x201 with 10 and 20. A missing
    // part reads as an empty string, which becomes 0.
    const QStringList parts = token.split(QRegularExpression(QStringLiteral("[@,]")));
    return {parts[0].toUInt(nullptr, 16), parts.value(1).toInt(), parts.value(2).toInt()};
}

// Shared sink for both callbacks. Its address is also passed as the user pointer, so each callback
// can check that it got that pointer back.
QStringList reports;

void recordKey(uchar usage, uchar isDown, void *user)
{
    QCOMPARE(user, static_cast<void *>(&reports));
    // Prints the usage as two zero-padded uppercase hex digits followed by the direction. For
    // example, usage 4 pressed becomes "04+". Upper-casing before the second arg leaves the '+' or
    // '-' untouched.
    reports << QStringLiteral("%1%2").arg(usage, 2, 16, QLatin1Char('0')).toUpper().arg(QLatin1Char(isDown ? '+' : '-'));
}

void recordMouse(uchar code, uchar isDown, uint x, uint y, void *user)
{
    QCOMPARE(user, static_cast<void *>(&reports));
    // The code is space-padded rather than zero-padded, which is fine for the codes used here. For
    // example, 0xF0 released at 10,20 becomes "F0-@10,20".
    reports << QStringLiteral("%1%2@%3,%4").arg(code, 2, 16).toUpper().arg(QLatin1Char(isDown ? '+' : '-')).arg(x).arg(y);
}

// Clears the sink, feeds the tokens in order and joins the reports with spaces. An empty token
// list therefore returns an empty string.
QString runKeys(HookProcedure &procedure, const QString &events)
{
    reports.clear();
    for (const QString &token : events.split(u' ', Qt::SkipEmptyParts))
        procedure.keyboardEvent(keyEvent(token));
    return reports.join(u' ');
}

} // namespace

class HookProcedureTest : public QObject
{
    Q_OBJECT

private slots:
    void keyReports_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("expected");
        // Repeated downs for a key already held are reported only once, and a release is only
        // reported for a key that was pressed.
        QTest::newRow("held A repeats once") << "+1E +1E +1E -1E" << "04+ 04-";
        QTest::newRow("release without press") << "-1E" << "";
        QTest::newRow("keys interleave") << "+1E +1F -1E -1F" << "04+ 16+ 04- 16-";
        QTest::newRow("left shift") << "+2A -2A" << "E1+ E1-";
        QTest::newRow("right shift") << "+36e -36e" << "E5+ E5-";
        // Scan 0x36 gives right shift only with the Extended flag. Without it nothing is reported.
        QTest::newRow("scan 36 without flag") << "+36 -36" << "";
        QTest::newRow("keypad enter") << "+1Ce -1Ce" << "58+ 58-";
        QTest::newRow("enter") << "+1C -1C" << "28+ 28-";
        // The same scan code maps to different usages depending on the Extended flag: 0x45 and
        // 0x46 each have two meanings here.
        QTest::newRow("pause") << "+45" << "48+";
        QTest::newRow("num lock") << "+45e" << "53+";
        QTest::newRow("ctrl break") << "+46e" << "48+";
        QTest::newRow("scroll lock") << "+46" << "47+";
        // The final "~38" carries no Alt flag and still releases the Alt usage E2.
        QTest::newRow("alt print screen") << "!38a !54a ~54a ~38" << "E2+ 46+ 46- E2-";
        QTest::newRow("scan 54 without alt") << "+54" << "";
        QTest::newRow("print screen") << "+37e" << "46+";
        QTest::newRow("keypad multiply") << "+37" << "55+";
        QTest::newRow("scan code above 255") << "+11E" << "";
        QTest::newRow("unmapped scan code") << "+5Ce +73" << "";
    }
    void keyReports()
    {
        QFETCH(QString, events);
        QFETCH(QString, expected);
        // The constructor argument is the non-US backslash option, which backslashFollowsTheOption
        // switches.
        HookProcedure procedure(false);
        procedure.setKeyboardCallback(recordKey, &reports);
        QCOMPARE(runKeys(procedure, events), expected);
    }

    void backslashFollowsTheOption_data()
    {
        QTest::addColumn<bool>("nonUsBackslash");
        QTest::addColumn<QString>("expected");
        QTest::newRow("US") << false << "31+ 31-";
        QTest::newRow("non-US") << true << "32+ 32-";
    }
    void backslashFollowsTheOption()
    {
        QFETCH(bool, nonUsBackslash);
        QFETCH(QString, expected);
        HookProcedure procedure(nonUsBackslash);
        procedure.setKeyboardCallback(recordKey, &reports);
        QCOMPARE(runKeys(procedure, "+2B -2B"), expected);
    }

    // The state table keeps counting while nobody listens, so a key pressed before recording
    // started reports only its release.
    void stateIsKeptWithoutCallback()
    {
        HookProcedure procedure(false);
        // No callback is set yet, but the press is still counted as held.
        QCOMPARE(runKeys(procedure, "+1E"), QString());
        procedure.setKeyboardCallback(recordKey, &reports);
        // The second press is treated as a repeat of the unreported first one, so only the release
        // shows.
        QCOMPARE(runKeys(procedure, "+1E -1E"), QStringLiteral("04-"));
    }

    // The first source that starts carries the events; reinstalling stops it first; the manager
    // stops it when it goes.
    void managerUsesTheFirstWorkingSource_data()
    {
        QTest::addColumn<bool>("desktopWorks");
        QTest::addColumn<bool>("desktopWide");
        QTest::addColumn<QStringList>("startLog");
        QTest::newRow("desktop capture") << true << true << QStringList{"start desktop"};
        QTest::newRow("window fallback") << false << false << QStringList{"start desktop", "start window"};
    }
    void managerUsesTheFirstWorkingSource()
    {
        QFETCH(bool, desktopWorks);
        QFETCH(bool, desktopWide);
        QFETCH(QStringList, startLog);
        QStringList log;
        std::vector<std::unique_ptr<InputSource>> sources;
        // The first source's start result follows desktopWorks. The second source always starts,
        // and the start and stop log shows them as "desktop" and "window".
        sources.push_back(std::make_unique<FakeInputSource>(desktopWorks, true, &log));
        sources.push_back(std::make_unique<FakeInputSource>(true, false, &log));
        // The pointer is taken before the vector is moved into the manager, because sources cannot
        // be indexed afterwards. The manager's unique_ptrs keep the object alive.
        auto *active = static_cast<FakeInputSource *>(sources[desktopWorks ? 0 : 1].get());
        const QString stopActive = desktopWorks ? QStringLiteral("stop desktop") : QStringLiteral("stop window");
        {
            // The inner scope makes the manager's destructor run before the final log check.
            InputHookManager manager(false, std::move(sources));
            QCOMPARE(log, startLog);
            QCOMPARE(manager.capturesDesktopWide(), desktopWide);
            manager.setKeyboardCallback(recordKey, &reports);
            manager.setMouseCallback(recordMouse, &reports);
            reports.clear();
            // Events are injected as the active source would deliver them. 0x204 at 3,4 becomes
            // right button "F1+@3,4".
            active->delivered.key(keyEvent(QStringLiteral("+1E")));
            active->delivered.mouse(mouseEvent(QStringLiteral("204@3,4")));
            QCOMPARE(reports, (QStringList{"04+", "F1+@3,4"}));

            log.clear();
            QVERIFY(manager.installHooks());
            // Reinstalling first stops the active source, then repeats the whole start sequence
            // from the first source.
            QCOMPARE(log, QStringList{stopActive} + startLog);
            log.clear();
        }
        // Destruction stops only the source that was active.
        QCOMPARE(log, QStringList{stopActive});
    }

    void mouseReports_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left double click") << "201@5,6 202@5,6 203@5,6 201@5,6 202@7,8"
                                           << "F0+@5,6 F0-@5,6 F0+@5,6 F0-@7,8";
        QTest::newRow("right and middle") << "204@1,2 205@1,2 207@3,4 208@3,4"
                                          << "F1+@1,2 F1-@1,2 F2+@3,4 F2-@3,4";
        // Mouse buttons are not state-filtered: two downs in a row are both reported.
        QTest::newRow("no state filtering") << "201@0,0 201@0,0" << "F0+@0,0 F0+@0,0";
        // These five message numbers produce no report.
        QTest::newRow("ignored messages") << "200@1,1 206@1,1 209@1,1 20A@1,1 20B@1,1" << "";
    }
    void mouseReports()
    {
        QFETCH(QString, events);
        QFETCH(QString, expected);
        HookProcedure procedure(false);
        procedure.setMouseCallback(recordMouse, &reports);
        reports.clear();
        // There is no SkipEmptyParts here, so every row must be a non-empty token list.
        for (const QString &token : events.split(u' '))
            procedure.mouseEvent(mouseEvent(token));
        QCOMPARE(reports.join(u' '), expected);
    }
};

QTEST_GUILESS_MAIN(HookProcedureTest)
#include "tst_hookprocedure.moc"
