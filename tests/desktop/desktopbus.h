// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The desktop's side of the session bus, played by the test: the tray host that panels like KDE's
// and GNOME's AppIndicator extension run (a StatusNotifierWatcher), and the notification service.
// Each is registered only while a test wants that kind of desktop.

class TrayHost : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return m_items; }
    // The bus name of the item that registered last: where its StatusNotifierItem object lives.
    QString itemOwner() const { return m_owner; }

    bool registerOnBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
            && bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    void unregisterFromBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
        bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        m_items.clear();
        m_owner.clear();
    }

public slots:
    void RegisterStatusNotifierItem(const QString &service)
    {
        m_items << service;
        m_owner = message().service();
    }
    void RegisterStatusNotifierHost(const QString &) { }

private:
    QStringList m_items;
    QString m_owner;
};

class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // "summary: body" of every notice received.
    QStringList notices;

    bool registerOnBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots)
            && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    void unregisterFromBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body, const QStringList &,
                const QVariantMap &, int)
    {
        notices << summary + QStringLiteral(": ") + body;
        return uint(notices.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

// The tray item of a program, as a panel reaches it.
namespace TrayItem {

inline QDBusMessage call(const QString &owner, const QString &path, const QString &interface, const QString &method,
                         const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(owner, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 5000);
}

// A left click on the icon, as StatusNotifierItem panels deliver it.
inline bool activate(const QString &owner)
{
    return call(owner, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"),
                QStringLiteral("Activate"), {0, 0})
               .type()
        == QDBusMessage::ReplyMessage;
}

// The id of the menu entry whose label is `label` (mnemonics written as the menu exports them, "_"),
// or -1.
inline int menuEntry(const QString &owner, const QString &label)
{
    const QDBusMessage reply = call(owner, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                                    QStringLiteral("GetLayout"), {0, -1, QStringList{QStringLiteral("label")}});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return -1;
    // (revision, (id, properties, [variant of (id, properties, [...])]))
    const QDBusArgument layout = reply.arguments().at(1).value<QDBusArgument>();
    int found = -1;
    layout.beginStructure();
    int rootId = 0;
    QVariantMap rootProperties;
    layout >> rootId >> rootProperties;
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        const QDBusArgument entry = child.variant().value<QDBusArgument>();
        int id = 0;
        QVariantMap properties;
        entry.beginStructure();
        entry >> id >> properties;
        entry.endStructure();
        if (properties.value(QStringLiteral("label")).toString() == label)
            found = id;
    }
    layout.endArray();
    layout.endStructure();
    return found;
}

inline bool click(const QString &owner, int entry)
{
    return call(owner, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"),
                {entry, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u})
               .type()
        == QDBusMessage::ReplyMessage;
}

} // namespace TrayItem
