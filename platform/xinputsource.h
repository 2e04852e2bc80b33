// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "inputsource.h"
#include "keytranslator.h"

#include <QObject>
#include <memory>

struct xcb_connection_t;
class QSocketNotifier;

// Desktop-wide keys and buttons from the X server: raw XInput2 events selected on the root window
// of a connection of our own, read on the GUI thread whenever that connection's socket has data.
// Raw events are copies the server sends besides normal delivery, so nothing is taken from the
// focused program. Works on X11 and, for X clients, under XWayland.
class XInputSource : public QObject, public InputSource
{
    Q_OBJECT

public:
    explicit XInputSource(QObject *parent = nullptr);
    ~XInputSource() override;

    bool start(const Sink &sink) override;
    void stop() override;
    bool isDesktopWide() const override { return true; }

private:
    void readEvents();
    void handleGenericEvent(const void *event);
    void disconnectFromServer();

    xcb_connection_t *m_connection = nullptr;
    uint m_root = 0;
    quint8 m_extensionOpcode = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    KeyTranslator m_translator;
    Sink m_sink;
};
