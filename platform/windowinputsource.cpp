// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowinputsource.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

uint xButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::MiddleButton: return 2;
    case Qt::RightButton: return 3;
    default: return 0;
    }
}

} // namespace

WindowInputSource::WindowInputSource(QObject *parent)
    : QObject(parent)
{
}

WindowInputSource::~WindowInputSource()
{
    stop();
}

bool WindowInputSource::start(const Sink &sink)
{
    if (!QCoreApplication::instance())
        return false;
    m_sink = sink;
    if (!m_running)
        QCoreApplication::instance()->installEventFilter(this);
    m_running = true;
    return true;
}

void WindowInputSource::stop()
{
    if (m_running && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_running = false;
    m_sink = {};
}

bool WindowInputSource::eventFilter(QObject *watched, QEvent *event)
{
    // The window system's event reaches the top-level window spontaneously; its copies for widgets
    // and for the scene of an embedded view come after and must not be counted again.
    if (!watched->isWindowType() || !event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->nativeScanCode() < KeyTranslator::XkbKeycodeOffset || !m_sink.key)
            break;
        const auto translated = m_translator.translate(key->nativeScanCode() - KeyTranslator::XkbKeycodeOffset,
                                                       event->type() == QEvent::KeyPress);
        if (translated)
            m_sink.key(*translated);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // A double click comes as press, release, press, double click, release: the double-click
        // event repeats the second press and is left out.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const uint message = KeyTranslator::buttonMessage(xButton(mouse->button()), event->type() == QEvent::MouseButtonPress);
        if (message == 0 || !m_sink.mouse)
            break;
        const QPoint position = mouse->globalPosition().toPoint();
        m_sink.mouse({message, position.x(), position.y()});
        break;
    }
    default:
        break;
    }
    return false;
}
