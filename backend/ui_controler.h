#pragma once

#include <QObject>
#include <QPointer>

class Hid_Thread;
class QWidget;
class myQQuickView;

// The window controller, published to the documents as `ui_Ctl`: it turns the main window into the
// frameless surface of the view and moves, minimises and hides it for the documents, which draw their
// own title area.
class Ui_Controler : public QObject
{
    Q_OBJECT

public:
    explicit Ui_Controler(QObject *parent = nullptr);

    // Called once by the main window: sets the window up, creates the view on it, publishes the
    // backend objects and loads the root document.
    void setupView(QWidget *window, Hid_Thread *hid);

    myQQuickView *view() const { return m_view; }

    // Without a tray a hidden window could not be brought back: closing then asks to quit instead.
    void setCloseQuits(bool quits) { m_closeQuits = quits; }

signals:
    void quitRequested();

public slots:
    void onMinimize();
    void onClose();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime);
    void setBusy();

private:
    QPointer<QWidget> m_window;
    QPointer<myQQuickView> m_view;
    bool m_closeQuits = false;
};
