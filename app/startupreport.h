// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;
class Widget;
class myQQuickView;

// Says on standard output when the main window's first frame reached the screen and when it was first
// drawn ready for input (the power-on lock over), as CLOCK_MONOTONIC milliseconds, so that a launcher
// can subtract its own start time:
//     first-frame 81234.567
//     ready 82245.012
// A frame counts once the scene graph rendered it with the stage's state and the view painted it into
// the exposed window; the line is written after that paint has been flushed.
//
// It also takes commands on standard input, one a line, for measuring the window hidden and shown:
// "hide" hides the window as its close button does and answers "hidden MS" once that has settled;
// "show" brings it back as the tray does and answers "shown MS" when its first frame is on the
// screen, drawn ready.
class StartupReport : public QObject
{
public:
    explicit StartupReport(Widget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Stage { Nothing, FirstFrame, Ready, Shown };

    // Watches the frames of the view's scene; each new scene (after the hidden window let go of
    // its last one) is watched anew.
    void watchScene();
    Stage shownStage() const;
    void report(Stage painted);
    void readCommands();

    Widget *m_window;
    myQQuickView *m_view;
    QSocketNotifier *m_commands;
    QByteArray m_pending;
    Stage m_rendered = Nothing;  // what the last rendered frame shows
    bool m_unpainted = false;    // that frame has not been painted into the window yet
    Stage m_reported = Nothing;  // Shown is never kept here: every show is reported anew
    bool m_showAsked = false;
};
