// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "inputsource.h"
#include "keytranslator.h"

#include <QObject>

// Keys and buttons that reach the program's own windows, for displays that give no desktop-wide
// capture (a Wayland session without XWayland access, for instance). Watches what the window
// system delivers to each top-level window once, before the widgets and items see it.
class WindowInputSource : public QObject, public InputSource
{
    Q_OBJECT

public:
    explicit WindowInputSource(QObject *parent = nullptr);
    ~WindowInputSource() override;

    bool start(const Sink &sink) override;
    void stop() override;
    bool isDesktopWide() const override { return false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyTranslator m_translator;
    Sink m_sink;
    bool m_running = false;
};
