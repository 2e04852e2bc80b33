// SPDX-License-Identifier: GPL-3.0-or-later
#include "startupreport.h"

#include "myqquickview.h"
#include "ui_controler.h"
#include "widget.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

void stamp(const char *name)
{
    std::printf("%s %.3f\n", name, monotonicMs());
    std::fflush(stdout);
}

} // namespace

StartupReport::StartupReport(Widget *window)
    : QObject(window)
    , m_window(window)
    , m_view(window->view())
    , m_commands(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    watchScene();
    connect(m_view, &myQQuickView::sceneCreated, this, &StartupReport::watchScene);
    connect(m_commands, &QSocketNotifier::activated, this, &StartupReport::readCommands);
}

void StartupReport::watchScene()
{
    // Rendering is driven from the GUI thread, so the root's state read here is the one just drawn.
    connect(m_view->quickWindow(), &QQuickWindow::afterRendering, this, [this] {
        m_rendered = shownStage();
        m_unpainted = true;
    }, Qt::DirectConnection);
    m_view->widget()->installEventFilter(this);
}

StartupReport::Stage StartupReport::shownStage() const
{
    const QQuickItem *root = m_view->rootObject();
    if (!root || !root->isVisible())
        return Nothing;
    if (!root->property("ready").toBool())
        return FirstFrame;
    return m_showAsked && m_reported >= Ready ? Shown : Ready;
}

bool StartupReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->widget() && event->type() == QEvent::Paint && m_unpainted
        && m_rendered > m_reported) {
        const QWindow *window = m_window->windowHandle();
        if (window && window->isExposed()) {
            m_unpainted = false;
            // The paint reaches the screen when this repaint is flushed; report after that.
            const Stage painted = m_rendered;
            if (painted == Shown)
                m_showAsked = false;
            QTimer::singleShot(0, this, [this, painted] { report(painted); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void StartupReport::report(Stage painted)
{
    if (painted == Shown) {
        stamp("shown");
        return;
    }
    // The ready frame may be the first one drawn: it then stands for both.
    while (m_reported < painted) {
        m_reported = Stage(m_reported + 1);
        stamp(m_reported == FirstFrame ? "first-frame" : "ready");
    }
}

void StartupReport::readCommands()
{
    char buffer[256];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
        // Input closed: nothing more will come, and a closed descriptor would wake the loop forever.
        m_commands->setEnabled(false);
        return;
    }
    m_pending.append(buffer, got);
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QByteArray command = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (command == "hide") {
            m_window->controler()->onClose();
            // The scene goes on the event loop's next turn; answer after it.
            QTimer::singleShot(0, this, [] { stamp("hidden"); });
        } else if (command == "show") {
            m_showAsked = true;
            m_window->showWindow();
        } else if (!command.isEmpty()) {
            std::fprintf(stderr, "ospra: unknown command on standard input: %s\n", command.constData());
        }
    }
}
