// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoppointersettings.h"
#include "fakedesktoptool.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

namespace {

// Records what an implementation was asked to write; refuses everything when refuse is set.
class RecordingPointerSettings : public PointerSettings
{
public:
    // When set, each override still records its value but returns false, so the public methods
    // take their failure path.
    bool refuse = false;
    // One list per override, one entry per call. qint64 lets int and uint values be compared
    // against one list type.
    QList<qint64> speeds, clicks, lines;

protected:
    // The public mouseSet* methods convert a step and then call these protected hooks, which is
    // how the test sees the converted values.
    bool setCursorSpeed(int speed) override { speeds << speed; return !refuse; }
    bool setDoubleClickTime(uint ms) override { clicks << ms; return !refuse; }
    bool setWheelScrollLines(uint n) override { lines << n; return !refuse; }
};

// Puts a logging kwriteconfig6 alone on PATH that exits with exitCode, so KDE writes succeed or
// fail on demand.
struct FakeKdeTool : FakeDesktopTool
{
    explicit FakeKdeTool(int exitCode)
        : FakeDesktopTool(QStringLiteral("kwriteconfig6"), QStringLiteral("exit %1").arg(exitCode))
    {
    }
};

// Every gsettings check begins with this listing of the mouse schema's keys.
const QString kList = QStringLiteral("list-keys org.gnome.desktop.peripherals.mouse");
// The writability question a speed write asks after the key was found in the listing.
const QString kWritableSpeed = QStringLiteral("writable org.gnome.desktop.peripherals.mouse speed");

} // namespace

class PointerSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    // Speed is 2×step, except 1 at step 0. Double-click is 900 − 70×step ms, so step 9 gives 900 −
    // 630 = 270. Steps past 10 are held at 10.
    void steps_data()
    {
        QTest::addColumn<uint>("step");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("doubleClickMs");
        QTest::newRow("0") << 0u << 1 << 900;
        QTest::newRow("1") << 1u << 2 << 830;
        QTest::newRow("5") << 5u << 10 << 550;
        QTest::newRow("9") << 9u << 18 << 270;
        QTest::newRow("10") << 10u << 20 << 200;
        // 13 and the largest uint must clamp to the top values rather than wrap or overflow.
        QTest::newRow("13 does not wrap") << 13u << 20 << 200;
        QTest::newRow("huge") << 0xFFFFFFFFu << 20 << 200;
    }
    // Calls all three public methods with one step and checks each hook got exactly one value.
    void steps()
    {
        QFETCH(uint, step);
        QFETCH(int, speed);
        QFETCH(int, doubleClickMs);
        RecordingPointerSettings settings;
        settings.mouseSetCursorSpeed(step);
        settings.mouseSetDoubleClickSpeed(step);
        settings.mouseSetVerticalScrollLines(step);
        QCOMPARE(settings.speeds, QList<qint64>{speed});
        QCOMPARE(settings.clicks, QList<qint64>{doubleClickMs});
        // Scroll lines are not converted: the hook receives the step itself, even 0xFFFFFFFF.
        QCOMPARE(settings.lines, QList<qint64>{step});
    }

    // The one-screen constant reaches the hook as 1000 lines.
    void oneScreenPassesUnchanged()
    {
        RecordingPointerSettings settings;
        settings.mouseSetVerticalScrollLines(PointerSettings::kOneScreen);
        QCOMPARE(settings.lines, QList<qint64>{1000});
    }

    // ignoreMessage before each call makes a missing or different "Failed" log fail the test, as
    // would an unexpected one.
    void refusedWritesAreLogged()
    {
        RecordingPointerSettings settings;
        settings.refuse = true;
        QTest::ignoreMessage(QtDebugMsg, "setCursorSpeed Failed");
        settings.mouseSetCursorSpeed(3);
        QTest::ignoreMessage(QtDebugMsg, "setDoubleClickSpeed Failed");
        settings.mouseSetDoubleClickSpeed(3);
        QTest::ignoreMessage(QtDebugMsg, "setVerticalScrollLines Failed");
        settings.mouseSetVerticalScrollLines(3);
        // Three hook calls in all: a refused write is not retried.
        QCOMPARE(settings.speeds.size() + settings.clicks.size() + settings.lines.size(), 3);
    }

    // A key is asked about at its first write only; the value goes in the C locale whatever the user's.
    void gnomeWritesThroughGsettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<uint>("step");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("written");
        // GNOME speed is (speed − 10) / 10 from the step's speed: step 0 gives speed 1, so (1 −
        // 10) / 10 = −0.9; step 7 gives 14, so 0.4.
        QTest::newRow("slowest") << "speed" << 0u << "C" << "speed -0.9";
        QTest::newRow("default") << "speed" << 5u << "C" << "speed 0";
        QTest::newRow("fastest") << "speed" << 10u << "C" << "speed 1";
        // German would format 0.4 as "0,4", which is why the value must be written in the C
        // locale.
        QTest::newRow("decimal comma locale") << "speed" << 7u << "de_DE" << "speed 0.4";
        QTest::newRow("double-click slowest") << "double-click" << 0u << "C" << "double-click 900";
        QTest::newRow("double-click fastest") << "double-click" << 10u << "de_DE" << "double-click 200";
    }
    // Writes one key twice under the row's locale and restores the default locale before any check
    // can return early.
    void gnomeWritesThroughGsettings()
    {
        QFETCH(QString, setting);
        QFETCH(uint, step);
        QFETCH(QString, locale);
        QFETCH(QString, written);
        // The default script lists speed and double-click, answers writable with true and accepts
        // every set.
        FakeDesktopTool tool(QStringLiteral("gsettings"), gnomeGsettings());
        // A default-constructed QLocale copies the current default, so it can be put back
        // afterwards.
        const QLocale old;
        QLocale::setDefault(QLocale(locale));
        GnomePointerSettings gnome;
        const auto write = [&] {
            return setting == QLatin1String("speed") ? gnome.mouseSetCursorSpeed(step) : gnome.mouseSetDoubleClickSpeed(step);
        };
        const bool first = write();
        const bool second = write();
        QLocale::setDefault(old);
        QVERIFY(first && second);
        const QString set = QStringLiteral("set org.gnome.desktop.peripherals.mouse ") + written;
        // One listing and one writability call before both sets shows that a passed check is
        // remembered.
        QCOMPARE(tool.calls(), (QStringList{kList, "writable org.gnome.desktop.peripherals.mouse " + setting, set, set}));
    }

    // Each write of the rows is tried twice: a key that failed its check is asked about again.
    void gnomeFailures_data()
    {
        // Rows give the gsettings script, the calls expected over two tries of a speed write, and
        // the ending of the logged reason.
        QTest::addColumn<QString>("gsettings");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("reason");
        const QString set = QStringLiteral("set org.gnome.desktop.peripherals.mouse speed 0");
        // Listing fails, so each try stops after the listing and the second try lists again.
        QTest::newRow("schema not installed")
            << gnomeGsettings(QStringLiteral("echo 'No such schema' >&2; exit 1")) << QStringList{kList, kList}
            << "schema \"org.gnome.desktop.peripherals.mouse\" is not installed";
        QTest::newRow("key not in the schema")
            << gnomeGsettings(QStringLiteral("printf 'double-click\\nleft-handed\\n'")) << QStringList{kList, kList}
            << "has no key \"speed\"";
        // The key is listed but writable answers false, so both questions are asked on each try.
        QTest::newRow("key locked") << gnomeGsettings({}, QStringLiteral("echo false"))
                                    << QStringList{kList, kWritableSpeed, kList, kWritableSpeed} << "\"speed\" is not writable";
        // The check passes and is kept, so the second try goes straight to set even though the
        // first set was refused.
        QTest::newRow("set refused") << gnomeGsettings({}, {}, QStringLiteral("echo 'The key is not writable' >&2; exit 1"))
                                     << QStringList{kList, kWritableSpeed, set, set} << "exited with 1 saying The key is not writable";
    }
    // Each try must log the reason (anchored at the end), then "setCursorSpeed Failed", and return
    // false. The call log then shows what was repeated.
    void gnomeFailures()
    {
        QFETCH(QString, gsettings);
        QFETCH(QStringList, calls);
        QFETCH(QString, reason);
        FakeDesktopTool tool(QStringLiteral("gsettings"), gsettings);
        GnomePointerSettings gnome;
        for (int i = 0; i < 2; ++i) {
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::escape(reason) + "$"));
            QTest::ignoreMessage(QtDebugMsg, "setCursorSpeed Failed");
            QVERIFY(!gnome.mouseSetCursorSpeed(5));
        }
        QCOMPARE(tool.calls(), calls);
    }

    // Only kwriteconfig6 is on PATH, so gsettings cannot be found. The GNOME implementation must
    // fail with its own reason and start no other desktop's tool.
    void gnomeWithoutToolFails()
    {
        const FakeKdeTool otherDesktopsToolOnly(0);
        GnomePointerSettings gnome;
        QTest::ignoreMessage(QtDebugMsg, "no gsettings tool for \"double-click\"");
        QTest::ignoreMessage(QtDebugMsg, "setDoubleClickSpeed Failed");
        QVERIFY(!gnome.mouseSetDoubleClickSpeed(3));
        QVERIFY(otherDesktopsToolOnly.calls().isEmpty());
    }

    // GNOME has no wheel line setting, so the write fails with its own reason before the generic
    // failure log.
    void gnomeHasNoWheelLines()
    {
        GnomePointerSettings gnome;
        QTest::ignoreMessage(QtDebugMsg, "GNOME has no wheel line count");
        QTest::ignoreMessage(QtDebugMsg, "setVerticalScrollLines Failed");
        gnome.mouseSetVerticalScrollLines(3);
    }

    // Step 2 gives 900 − 140 = 760 ms; kOneScreen is written as 1000 lines. Cursor speed is then
    // refused without starting the tool, which is why the call count stays at two.
    void kdeWritesItsGlobals()
    {
        FakeKdeTool tool(0);
        KdePointerSettings kde;
        kde.mouseSetDoubleClickSpeed(2);
        kde.mouseSetVerticalScrollLines(PointerSettings::kOneScreen);
        QCOMPARE(tool.calls(), (QStringList{"--file kdeglobals --group KDE --key DoubleClickInterval 760",
                                            "--file kdeglobals --group KDE --key WheelScrollLines 1000"}));
        QTest::ignoreMessage(QtDebugMsg, "setCursorSpeed Failed");
        kde.mouseSetCursorSpeed(4);
        QCOMPARE(tool.calls().size(), 2);
    }

    // An exit code of 1 from kwriteconfig6 makes the write fail after exactly one call, with no
    // retry.
    void kdeToolFailureIsAFailure()
    {
        FakeKdeTool tool(1);
        KdePointerSettings kde;
        QTest::ignoreMessage(QtDebugMsg, "setDoubleClickSpeed Failed");
        kde.mouseSetDoubleClickSpeed(2);
        QCOMPARE(tool.calls().size(), 1);
    }

    // PATH names an empty directory, so kwriteconfig6 cannot be found. PATH is restored after the
    // call.
    void kdeWithoutToolFails()
    {
        const QByteArray oldPath = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toUtf8());
        KdePointerSettings kde;
        QTest::ignoreMessage(QtDebugMsg, "setVerticalScrollLines Failed");
        kde.mouseSetVerticalScrollLines(3);
        qputenv("PATH", oldPath);
    }

    // Choosing starts no tool: the tray program makes its choice on every desktop.
    void desktopChoosesItsImplementation_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("kind");
        // KDE is chosen by the desktop name even though only gsettings is installed.
        QTest::newRow("plasma") << QByteArray("KDE") << "gsettings" << "kde";
        // The variable is a colon-separated list; any GNOME entry picks the GNOME implementation.
        QTest::newRow("gnome") << QByteArray("ubuntu:GNOME") << "gsettings" << "gnome";
        QTest::newRow("Unity") << QByteArray("Unity") << "gsettings" << "gnome";
        QTest::newRow("Budgie") << QByteArray("Budgie:GNOME") << "gsettings" << "gnome";
        // An unset variable gives no implementation even with gsettings present: the choice rests
        // on the desktop name alone.
        QTest::newRow("unset, gsettings installed") << QByteArray() << "gsettings" << "none";
        QTest::newRow("other desktop, gsettings installed") << QByteArray("XFCE") << "gsettings" << "none";
        QTest::newRow("other desktop, kwriteconfig installed") << QByteArray("LXQt") << "kwriteconfig6" << "none";
        // Names must match whole, so a name merely containing KDE is not KDE.
        QTest::newRow("a name that only contains KDE") << QByteArray("NotKDE") << "kwriteconfig6" << "none";
    }
    // Sets XDG_CURRENT_DESKTOP, asks the factory for an implementation and restores the variable
    // at once. The empty call log proves choosing started no tool.
    void desktopChoosesItsImplementation()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(QString, tool);
        QFETCH(QString, kind);
        FakeDesktopTool fake(tool, gnomeGsettings());
        const QByteArray old = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        const auto settings = createDesktopPointerSettings();
        qputenv("XDG_CURRENT_DESKTOP", old);
        QVERIFY(fake.calls().isEmpty());
        // Classifies the result by dynamic_cast; "none" is whatever is neither KDE nor GNOME.
        const QString actual = dynamic_cast<KdePointerSettings *>(settings.get())      ? "kde"
                               : dynamic_cast<GnomePointerSettings *>(settings.get()) ? "gnome"
                                                                                     : "none";
        QCOMPARE(actual, kind);
        // Only a desktop that is not known says so, naming itself.
        QCOMPARE(settings->unsupported().isEmpty(), kind != QLatin1String("none"));
        // An unset desktop has no name to mention, so only named unknown desktops are checked for
        // their name.
        if (kind == QLatin1String("none") && !desktop.isEmpty())
            QVERIFY2(settings->unsupported().contains(QString::fromLatin1(desktop)), qPrintable(settings->unsupported()));
    }
};

QTEST_GUILESS_MAIN(PointerSettingsTest)
#include "tst_pointersettings.moc"
