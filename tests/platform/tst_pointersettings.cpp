#include <gio/gio.h>

#include "desktoppointersettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what an implementation was asked to write; refuses everything when refuse is set.
class RecordingPointerSettings : public PointerSettings
{
public:
    bool refuse = false;
    QList<qint64> speeds, clicks, lines;

protected:
    bool setCursorSpeed(int speed) override { speeds << speed; return !refuse; }
    bool setDoubleClickTime(uint ms) override { clicks << ms; return !refuse; }
    bool setWheelScrollLines(uint n) override { lines << n; return !refuse; }
};

// A kwriteconfig stand-in on PATH that appends its arguments to a log, or fails.
struct FakeKdeTool
{
    explicit FakeKdeTool(int exitCode)
    {
        const QString script = dir.filePath(QStringLiteral("kwriteconfig6"));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\nexit %2\n").arg(log()).arg(exitCode).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toUtf8());
    }
    ~FakeKdeTool() { qputenv("PATH", oldPath); }
    QString log() const { return dir.filePath(QStringLiteral("calls")); }
    QStringList calls() const
    {
        QFile file(log());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QByteArray oldPath;
};

double gnomeSpeed()
{
    GSettings *s = g_settings_new("org.gnome.desktop.peripherals.mouse");
    const double v = g_settings_get_double(s, "speed");
    g_object_unref(s);
    return v;
}

int gnomeDoubleClick()
{
    GSettings *s = g_settings_new("org.gnome.desktop.peripherals.mouse");
    const int v = g_settings_get_int(s, "double-click");
    g_object_unref(s);
    return v;
}

} // namespace

class PointerSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Never the user's desktop: GSettings keeps everything in this process.
        qputenv("GSETTINGS_BACKEND", "memory");
        if (!GnomePointerSettings::available())
            QSKIP("the GNOME desktop schemas are not installed (tools/install-deps)");
    }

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
        QTest::newRow("13 does not wrap") << 13u << 20 << 200;
        QTest::newRow("huge") << 0xFFFFFFFFu << 20 << 200;
    }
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
        QCOMPARE(settings.lines, QList<qint64>{step});
    }

    void oneScreenPassesUnchanged()
    {
        RecordingPointerSettings settings;
        settings.mouseSetVerticalScrollLines(PointerSettings::kOneScreen);
        QCOMPARE(settings.lines, QList<qint64>{1000});
    }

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
        QCOMPARE(settings.speeds.size() + settings.clicks.size() + settings.lines.size(), 3);
    }

    void gnomeWritesSpeedAndDoubleClick()
    {
        GnomePointerSettings gnome;
        gnome.mouseSetCursorSpeed(0);
        QCOMPARE(gnomeSpeed(), -0.9);
        gnome.mouseSetCursorSpeed(5);
        QCOMPARE(gnomeSpeed(), 0.0);
        gnome.mouseSetCursorSpeed(10);
        QCOMPARE(gnomeSpeed(), 1.0);
        gnome.mouseSetDoubleClickSpeed(0);
        QCOMPARE(gnomeDoubleClick(), 900);
        gnome.mouseSetDoubleClickSpeed(10);
        QCOMPARE(gnomeDoubleClick(), 200);
    }

    void gnomeHasNoWheelLines()
    {
        GnomePointerSettings gnome;
        QTest::ignoreMessage(QtDebugMsg, "GNOME has no wheel line count");
        QTest::ignoreMessage(QtDebugMsg, "setVerticalScrollLines Failed");
        gnome.mouseSetVerticalScrollLines(3);
    }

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

    void kdeToolFailureIsAFailure()
    {
        FakeKdeTool tool(1);
        KdePointerSettings kde;
        QTest::ignoreMessage(QtDebugMsg, "setDoubleClickSpeed Failed");
        kde.mouseSetDoubleClickSpeed(2);
        QCOMPARE(tool.calls().size(), 1);
    }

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

    void desktopChoosesItsImplementation_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QString>("kind");
        QTest::newRow("plasma") << QByteArray("KDE") << "kde";
        QTest::newRow("gnome") << QByteArray("ubuntu:GNOME") << "gnome";
        QTest::newRow("unset, schema installed") << QByteArray() << "gnome";
    }
    void desktopChoosesItsImplementation()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(QString, kind);
        const QByteArray old = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        const auto settings = createDesktopPointerSettings();
        qputenv("XDG_CURRENT_DESKTOP", old);
        const QString actual = dynamic_cast<KdePointerSettings *>(settings.get())      ? "kde"
                               : dynamic_cast<GnomePointerSettings *>(settings.get()) ? "gnome"
                                                                                     : "none";
        QCOMPARE(actual, kind);
    }
};

QTEST_GUILESS_MAIN(PointerSettingsTest)
#include "tst_pointersettings.moc"
