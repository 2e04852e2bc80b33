#include "startupreport.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace {

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

} // namespace

StartupReport::StartupReport(QQuickWidget *view)
    : QObject(view)
    , m_view(view)
{
    // Rendering is driven from the GUI thread, so the root's state read here is the one just drawn.
    connect(view->quickWindow(), &QQuickWindow::afterRendering, this, [this] {
        m_rendered = shownStage();
        m_unpainted = true;
    }, Qt::DirectConnection);
    view->installEventFilter(this);
}

StartupReport::Stage StartupReport::shownStage() const
{
    const QQuickItem *root = m_view->rootObject();
    if (!root || !root->isVisible())
        return Nothing;
    return root->property("ready").toBool() ? Ready : FirstFrame;
}

bool StartupReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Paint && m_unpainted && m_rendered > m_reported) {
        const QWindow *window = m_view->window()->windowHandle();
        if (window && window->isExposed()) {
            m_unpainted = false;
            // The paint reaches the screen when this repaint is flushed; report after that.
            const Stage painted = m_rendered;
            QTimer::singleShot(0, this, [this, painted] { report(painted); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void StartupReport::report(Stage painted)
{
    const double now = monotonicMs();
    // The ready frame may be the first one drawn: it then stands for both.
    while (m_reported < painted) {
        m_reported = Stage(m_reported + 1);
        std::printf("%s %.3f\n", m_reported == FirstFrame ? "first-frame" : "ready", now);
    }
    std::fflush(stdout);
    if (m_reported == Ready) {
        m_view->removeEventFilter(this);
        disconnect(m_view->quickWindow(), nullptr, this, nullptr);
    }
}
