// GIO first: its headers use the words Qt defines as macros.
#include <gio/gio.h>

#include "desktoppointersettings.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

Q_DECLARE_LOGGING_CATEGORY(lcPointer)

namespace {

constexpr char kMouseSchema[] = "org.gnome.desktop.peripherals.mouse";
constexpr int kToolTimeoutMs = 5000;

// The mouse schema with key, or nullptr (logged) when it is not installed or lacks the key.
GSettings *gnomeMouseSettings(const char *key)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    GSettingsSchema *schema = source ? g_settings_schema_source_lookup(source, kMouseSchema, TRUE) : nullptr;
    if (!schema) {
        qCDebug(lcPointer) << "GSettings schema" << kMouseSchema << "is not installed";
        return nullptr;
    }
    GSettings *settings = nullptr;
    if (g_settings_schema_has_key(schema, key))
        settings = g_settings_new_full(schema, nullptr, nullptr);
    else
        qCDebug(lcPointer) << kMouseSchema << "has no key" << key;
    g_settings_schema_unref(schema);
    return settings;
}

bool finish(GSettings *settings, gboolean written, const char *key)
{
    g_object_unref(settings);
    if (!written) {
        qCDebug(lcPointer) << kMouseSchema << key << "is not writable";
        return false;
    }
    g_settings_sync();
    return true;
}

} // namespace

bool GnomePointerSettings::available()
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    GSettingsSchema *schema = source ? g_settings_schema_source_lookup(source, kMouseSchema, TRUE) : nullptr;
    if (schema)
        g_settings_schema_unref(schema);
    return schema != nullptr;
}

bool GnomePointerSettings::setCursorSpeed(int speed)
{
    GSettings *settings = gnomeMouseSettings("speed");
    if (!settings)
        return false;
    // GNOME's range is -1 ... 1 with 0 its default; speed 10 is the default of the 1 ... 20 scale.
    const double value = qBound(-1.0, (speed - 10) / 10.0, 1.0);
    return finish(settings, g_settings_set_double(settings, "speed", value), "speed");
}

bool GnomePointerSettings::setDoubleClickTime(uint ms)
{
    GSettings *settings = gnomeMouseSettings("double-click");
    if (!settings)
        return false;
    return finish(settings, g_settings_set_int(settings, "double-click", int(ms)), "double-click");
}

bool GnomePointerSettings::setWheelScrollLines(uint)
{
    qCDebug(lcPointer) << "GNOME has no wheel line count";
    return false;
}

QString KdePointerSettings::tool()
{
    for (const char *name : {"kwriteconfig6", "kwriteconfig5"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool KdePointerSettings::setCursorSpeed(int)
{
    qCDebug(lcPointer) << "KDE sets the pointer speed per input device, not globally";
    return false;
}

bool KdePointerSettings::setDoubleClickTime(uint ms)
{
    return writeGlobal(QStringLiteral("DoubleClickInterval"), ms);
}

bool KdePointerSettings::setWheelScrollLines(uint lines)
{
    return writeGlobal(QStringLiteral("WheelScrollLines"), lines);
}

bool KdePointerSettings::writeGlobal(const QString &key, uint value)
{
    const QString program = tool();
    if (program.isEmpty()) {
        qCDebug(lcPointer) << "no kwriteconfig tool for" << key;
        return false;
    }
    QProcess process;
    process.start(program, {QStringLiteral("--file"), QStringLiteral("kdeglobals"), QStringLiteral("--group"),
                            QStringLiteral("KDE"), QStringLiteral("--key"), key, QString::number(value)});
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qCDebug(lcPointer) << program << "did not write" << key << process.errorString()
                           << process.readAllStandardError();
        return false;
    }
    // Running applications reread their mouse settings on this notice (settings changed, mouse).
    const QString notify = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (notify.isEmpty() || QProcess::execute(notify, {QStringLiteral("--session"), QStringLiteral("--type=signal"),
                                                       QStringLiteral("/KGlobalSettings"),
                                                       QStringLiteral("org.kde.KGlobalSettings.notifyChange"),
                                                       QStringLiteral("int32:3"), QStringLiteral("int32:0")}) != 0)
        qCDebug(lcPointer) << key << "written; running applications see it after a restart";
    return true;
}

std::unique_ptr<PointerSettings> createDesktopPointerSettings()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    if (desktops.contains(QLatin1String("KDE")))
        return std::make_unique<KdePointerSettings>();
    if (GnomePointerSettings::available())
        return std::make_unique<GnomePointerSettings>();
    qCDebug(lcPointer) << "no pointer settings for desktop" << desktops.join(QLatin1Char(':'));
    return std::make_unique<NoPointerSettings>();
}
