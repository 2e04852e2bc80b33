// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

class Hid_Thread;
class QJSEngine;
class QQmlEngine;
class QWidget;
class myQQuickView;

// The window controller, the documents' `UiCtl` singleton: it turns the main window into the
// frameless surface of the view and moves, minimises and hides it for the documents, which draw their
// own title area.
class Ui_Controler : public QObject
{
    Q_OBJECT
    // What the window shows: "connected" (the pages), "absent" (no mouse found), "denied" (a mouse
    // this user may not open) or "removed" (unplugged while the window was up).
    Q_PROPERTY(QString deviceState READ deviceState NOTIFY deviceStateChanged)
    // The frame's texts in the stored language (WindowTexts); they follow a new choice at once.
    Q_PROPERTY(QStringList windowTexts READ windowTexts NOTIFY windowTextsChanged)

public:
    explicit Ui_Controler(QObject *parent = nullptr);

    // Called once by the main window: sets the window up, creates the view on it with the link to
    // the mouse and loads the root document.
    void setupView(QWidget *window, Hid_Thread *hid);

    myQQuickView *view() const { return m_view; }

    // Without a tray a hidden window could not be brought back: closing then asks to quit instead.
    void setCloseQuits(bool quits) { m_closeQuits = quits; }

    QStringList windowTexts() const { return m_windowTexts; }
    QString deviceState() const { return m_deviceState; }
    void setDeviceState(const QString &state);

    // Hands a drag over to the window system, which moves the window itself (snapping, Wayland); false
    // where it cannot, and the documents then move it by the pointer's offsets.
    Q_INVOKABLE bool startSystemMove();

signals:
    void quitRequested();
    void deviceStateChanged();
    void windowTextsChanged();

public slots:
    void onMinimize();
    void onClose();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime);
    void setBusy();

private:
    void loadWindowTexts();

    QPointer<QWidget> m_window;
    QPointer<myQQuickView> m_view;
    QStringList m_windowTexts;
    QString m_deviceState = QStringLiteral("connected");
    bool m_closeQuits = false;
};

// The documents' UiCtl: the controller of the view whose engine loads them, never a new one.
struct UiCtlSingleton
{
    Q_GADGET
    QML_FOREIGN(Ui_Controler)
    QML_NAMED_ELEMENT(UiCtl)
    QML_SINGLETON

public:
    static Ui_Controler *create(QQmlEngine *engine, QJSEngine *);
};
