#pragma once

#include "deviceview.h"
#include "profileimages.h"

#include <QQuickWidget>
#include <QUrl>
#include <QVariant>

class Hid_Thread;

// The UI's backend object, published to the documents as `ui_View`. It hosts the root document and
// carries calls both ways: the documents call its slots, and it calls the root item's functions by
// name. The slots are grouped by area; each group's bodies live in their own file.
class myQQuickView : public QQuickWidget, public DeviceView
{
    Q_OBJECT

public:
    explicit myQQuickView(QWidget *parent = nullptr);
    ~myQQuickView() override;

    // The one place that names the root document.
    static QUrl rootDocument();

    Hid_Thread *device() const { return m_device; }
    void setDevice(Hid_Thread *device) { m_device = device; }

    // DeviceView. The effect calls may come from the listener's thread.
    QString icType() const override { return m_icType; }
    bool isGun() const override { return m_isGun; }
    void stageChanged(int stage) override;
    void showNotice(const QString &text) override;
    void deviceRemoved() override;

    // An emulated mouse stands in for the stored controller type for one run, writing nothing.
    void overrideIcType(const QString &icType) { m_icType = icType; }

    // Input hook receivers (plain methods, called on the GUI thread).
    void detectKeyboard(bool isDown, uchar usbCode);
    void detectMouse(bool isDown, uint code, uint x, uint y);

signals:
    // A tray notice for the main window, always delivered on the GUI thread.
    void noticeRequested(const QString &text);

public slots:
    // View host (myqquickview.cpp).
    void initUI();
    void runUI();
    void setBusy(int busyTime);
    void setCurrentDPI(int dpiValue);

    // Device operations (myqquickview_device.cpp).
    void clearHidBusy();
    void mouseReadProfile(uint profileNo);

private:
    // Invokes a function of the root item with every argument as a QVariant. A direct call from
    // another thread is queued to the GUI thread instead.
    bool callRoot(const char *function, Qt::ConnectionType type, const QVariantList &args = {});
    void readDeviceType();

    Hid_Thread *m_device = nullptr;
    bool m_isColorful = false;
    bool m_isGun = false;
    QString m_icType;
    bool m_is55328 = false;
    ProfileImages m_profileImages;
};
