#pragma once

#include <QObject>

class QQuickWidget;

// Says on standard output when the main window's first frame reached the screen and when it was first
// drawn ready for input (the power-on lock over), as CLOCK_MONOTONIC milliseconds, so that a launcher
// can subtract its own start time:
//     first-frame 81234.567
//     ready 82245.012
// A frame counts once the scene graph rendered it with the stage's state and the view painted it into
// the exposed window; the line is written after that paint has been flushed.
class StartupReport : public QObject
{
public:
    explicit StartupReport(QQuickWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Stage { Nothing, FirstFrame, Ready };

    Stage shownStage() const;
    void report(Stage painted);

    QQuickWidget *m_view;
    Stage m_rendered = Nothing;  // what the last rendered frame shows
    bool m_unpainted = false;    // that frame has not been painted into the window yet
    Stage m_reported = Nothing;
};
