// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoppointersettings.h"

#include "desktoptool.h"

#include <QLoggingCategory>
#include <QStandardPaths>

Q_DECLARE_LOGGING_CATEGORY(lcPointer)

namespace {
const QString kMouseSchema = QStringLiteral("org.gnome.desktop.peripherals.mouse");
}

QString GnomePointerSettings::tool()
{
    return QStandardPaths::findExecutable(QStringLiteral("gsettings"));
}

bool GnomePointerSettings::setCursorSpeed(int speed)
{
    // GNOME's range is -1 ... 1 with 0 its default; speed 10 is the default of the 1 ... 20 scale.
    const double value = qBound(-1.0, (speed - 10) / 10.0, 1.0);
    // QString::number always writes a point: gsettings refuses a locale's decimal comma.
    return writeKey(QStringLiteral("speed"), QString::number(value));
}

bool GnomePointerSettings::setDoubleClickTime(uint ms)
{
    return writeKey(QStringLiteral("double-click"), QString::number(ms));
}

bool GnomePointerSettings::setWheelScrollLines(uint)
{
    qCDebug(lcPointer) << "GNOME has no wheel line count";
    return false;
}

bool GnomePointerSettings::writeKey(const QString &key, const QString &value)
{
    const QString program = tool();
    if (program.isEmpty()) {
        qCDebug(lcPointer) << "no gsettings tool for" << key;
        return false;
    }
    if (!m_writableKeys.contains(key)) {
        if (!keyWritable(program, key))
            return false;
        m_writableKeys << key;
    }
    return runDesktopTool(program, {QStringLiteral("set"), kMouseSchema, key, value}).has_value();
}

bool GnomePointerSettings::keyWritable(const QString &program, const QString &key) const
{
    const std::optional<QByteArray> keys = runDesktopTool(program, {QStringLiteral("list-keys"), kMouseSchema});
    if (!keys) {
        qCDebug(lcPointer) << "GSettings schema" << kMouseSchema << "is not installed";
        return false;
    }
    if (!QString::fromUtf8(*keys).split(QLatin1Char('\n'), Qt::SkipEmptyParts).contains(key)) {
        qCDebug(lcPointer) << kMouseSchema << "has no key" << key;
        return false;
    }
    const std::optional<QByteArray> writable = runDesktopTool(program, {QStringLiteral("writable"), kMouseSchema, key});
    if (!writable || writable->trimmed() != "true") {
        qCDebug(lcPointer) << kMouseSchema << key << "is not writable";
        return false;
    }
    return true;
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
    if (!runDesktopTool(program, {QStringLiteral("--file"), QStringLiteral("kdeglobals"), QStringLiteral("--group"),
                                  QStringLiteral("KDE"), QStringLiteral("--key"), key, QString::number(value)}))
        return false;
    // Running applications reread their mouse settings on this notice (settings changed, mouse).
    const QString notify = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (notify.isEmpty()
        || !runDesktopTool(notify, {QStringLiteral("--session"), QStringLiteral("--type=signal"),
                                    QStringLiteral("/KGlobalSettings"), QStringLiteral("org.kde.KGlobalSettings.notifyChange"),
                                    QStringLiteral("int32:3"), QStringLiteral("int32:0")}))
        qCDebug(lcPointer) << key << "written; running applications see it after a restart";
    return true;
}

QString NoPointerSettings::unsupported() const
{
    const QString desktop = m_desktop.isEmpty() ? QStringLiteral("XDG_CURRENT_DESKTOP is not set") : m_desktop;
    return QStringLiteral("the pointer settings of this desktop (%1) are not supported; "
                          "they can be changed on GNOME and KDE Plasma").arg(desktop);
}

std::unique_ptr<PointerSettings> createDesktopPointerSettings()
{
    const QString current = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const QStringList desktops = current.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("KDE")))
        return std::make_unique<KdePointerSettings>();
    // Whether the GNOME schema is there is asked at the first write, so choosing starts no process.
    // Unity and Pantheon keep their mouse in GNOME's schema; GNOME Classic, Flashback, Ubuntu's
    // session and Budgie name GNOME in the list themselves.
    for (const char *gnome : {"GNOME", "Unity", "Pantheon"}) {
        if (desktops.contains(QLatin1String(gnome)))
            return std::make_unique<GnomePointerSettings>();
    }
    qCDebug(lcPointer) << "no pointer settings for desktop" << current;
    return std::make_unique<NoPointerSettings>(current);
}
