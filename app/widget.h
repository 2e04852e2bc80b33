// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hid_thread.h"

#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

class HidIo;
class InputHookManager;
struct CopyDataMessage;
class QAction;
class QMenu;
class Ui_Controler;
class VirtualMouse;
class myQQuickView;
struct Emulation;

// What the main window works on.
struct WidgetLink
{
    HidIo *io = nullptr;
    const Emulation *emulation = nullptr;   // set for --emulate
    VirtualMouse *virtualMouse = nullptr;   // set for --emulate: offered in the tray menu
    bool trayAvailable = true;              // without a tray a hidden window cannot be reached
    QString deviceLockDirectory;            // where the lock that keeps other programs off a real mouse lives
};

// The main window: the frame of the view, owner of the device link, the device timer and the tray
// icon. It is shown only while a mouse is connected.
class Widget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDeviceTimerMs = 2048;
    static constexpr int kNoticeMs = 10000;

    explicit Widget(const WidgetLink &link, QWidget *parent = nullptr);
    ~Widget() override;

    myQQuickView *view() const;
    Ui_Controler *controler() const { return m_controler; }
    Hid_Thread &hid() { return m_hid; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QMenu *trayMenu() const { return m_trayMenu; }
    const QTimer &deviceTimer() const { return m_deviceTimer; }
    bool isConnected() const { return m_connected; }

    // Shows a tray notice titled "Info" (and logs it).
    void showNotice(const QString &text);

    // Input hook receivers (widget_hooks.cpp); `user` is the window, nothing happens without it.
    static void onHookKey(uchar usage, uchar isDown, void *user);
    static void onHookMouse(uchar code, uchar isDown, uint x, uint y, void *user);
    static bool onCopyData(const CopyDataMessage &message, QWidget *user);
    // Registers the three receivers with `hooks`, the window as their user.
    void attachHooks(InputHookManager &hooks);

public slots:
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void checkDevice();
    void exitSYS();
    void receiveMessage(const QString &message);
    // The system reported a HID device coming or going.
    void deviceChanged();
    // Shows, raises and activates the window, in whatever state the mouse is.
    void showWindow();

signals:
    // After every device check.
    void deviceChecked(bool connected);

protected:
    void customEvent(QEvent *event) override;
    // The window manager's close (Alt+F4, its menu) does what the title bar's close button does.
    void closeEvent(QCloseEvent *event) override;
    // Hidden to the tray, the window lets go of its scene and its native window; shown again, it
    // builds them again, where the window was, before the first frame.
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildTray();
    void nameTrayActions();
    void addEmulationActions();
    void checkDeviceNow();
    void connectDevice(int index);
    void disconnectDevice(bool permissionDenied);
    void readProfileImages();
    void startUp();
    // The mouse in use went away (listener or device-change event); the window says so.
    void deviceLost();
    void setDeviceState(const QString &state);

    QTimer m_deviceTimer;
    Ui_Controler *m_controler = nullptr;
    Hid_Thread m_hid;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_trayMenu = nullptr;
    QAction *m_showAction = nullptr;
    QAction *m_quitAction = nullptr;
    WidgetLink m_link;
    bool m_connected = false;
    bool m_deniedReported = false;
    // The device state the log last named: the view starts out as "connected" before any check.
    QString m_loggedState;
    int m_emulatedStage = 0;
};
