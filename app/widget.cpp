// SPDX-License-Identifier: GPL-3.0-or-later
#include "buildinfo.h"
#include "widget.h"

#include "desktopnotifications.h"
#include "datapaths.h"
#include "devicecheck.h"
#include "hidio.h"
#include "emulation.h"
#include "myqquickview.h"
#include "profileoperations.h"
#include "protocoldriver.h"
#include "ui_controler.h"
#include "userevent.h"
#include "virtualmouse.h"
#include "windowrestore.h"
#include "windowtexts.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHideEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <cstdio>

Q_LOGGING_CATEGORY(lcApp, "ospra.app")

namespace {

// The tray's artwork under the data root.
QString trayIconFile()
{
    return DataPaths::factory() + QStringLiteral("/img/logo.ico");
}


const char kTrayMenuStyle[] =
    "QMenu { border: 1px solid rgb(100, 100, 100); background: rgb(68, 69, 73); } "
    "QMenu::item { height: 22px; padding: 0px 25px 0px 20px; } "
    "QMenu::item:enabled { color: rgb(225, 225, 225); } "
    "QMenu::item:!enabled { color: rgb(155, 155, 155); } "
    "QMenu::item:enabled:selected { color: rgb(230, 230, 230); background: rgba(255, 255, 255, 40); } "
    "QMenu::separator { height: 1px; background: rgb(100, 100, 100); } "
    "QMenu::indicator { width: 13px; height: 13px; } "
    "QMenu::icon { padding-left: 2px; padding-right: 2px; } ";

const char kPermissionFix[] =
    "install the udev rule (70-ospra.rules), then replug the mouse or run "
    "'udevadm trigger --subsystem-match=hidraw --action=add'";

// What the window shows instead of the pages (Ui_Controler::deviceState).
const QString kConnected = QStringLiteral("connected");
const QString kAbsent = QStringLiteral("absent");
const QString kDenied = QStringLiteral("denied");
const QString kRemoved = QStringLiteral("removed");

// Stands in for the tray artwork when it is not installed: an icon-less tray entry cannot be clicked.
QIcon loadTrayIcon()
{
    // The installed one-colour icon first, by name, so that panels that recolour symbolic icons
    // paint it in their own colour; the program's own icon where it is not installed.
    const QIcon themed = QIcon::fromTheme(QStringLiteral(OSPRA_APP_ID "-symbolic"));
    if (!themed.isNull() && !themed.availableSizes().isEmpty())
        return themed;
    const QString iconFile = trayIconFile();
    if (QFileInfo::exists(iconFile)) {
        const QIcon icon(iconFile);
        if (!icon.availableSizes().isEmpty())
            return icon;
    }
    qCWarning(lcApp) << "cannot load" << iconFile << "- the tray shows a plain icon";
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(68, 69, 73));
    painter.setPen(QPen(QColor(225, 225, 225), 2));
    painter.drawEllipse(QRectF(3, 3, 26, 26));
    return QIcon(pixmap);
}

// The window's icon: the installed one by name, the tray's artwork in a build tree or portable install.
QIcon applicationIcon()
{
    return QIcon::fromTheme(QStringLiteral(OSPRA_APP_ID), QIcon(trayIconFile()));
}

void printLine(const QString &text)
{
    std::fprintf(stderr, "ospra: %s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace

Widget::Widget(const WidgetLink &link, QWidget *parent)
    : QWidget(parent)
    , m_hid(link.io)
    , m_link(link)
{
    QApplication::setWindowIcon(applicationIcon());
    m_controler = new Ui_Controler;
    m_controler->setupView(this, &m_hid);
    m_hid.setView(view());
    m_hid.deviceLock().setDirectory(link.deviceLockDirectory);
    connect(&m_hid, &Hid_Thread::mouseBusy, this, &Widget::showNotice);
    connect(view(), &myQQuickView::noticeRequested, this, &Widget::showNotice);
    connect(view(), &myQQuickView::deviceLost, this, &Widget::deviceLost);
    if (!link.trayAvailable) {
        m_controler->setCloseQuits(true);
        connect(m_controler, &Ui_Controler::quitRequested, this, &Widget::exitSYS);
        printLine(m_controler->windowTexts().value(WindowTexts::NoTray));
    }

    m_deviceTimer.setInterval(kDeviceTimerMs);
    m_deviceTimer.setSingleShot(true);
    m_deviceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_deviceTimer, &QTimer::timeout, this, &Widget::checkDevice);

    buildTray();
}

Widget::~Widget()
{
    m_hid.stopListener();
    m_hid.setView(nullptr);
    // The view's link worker ends its operation while the link is still there.
    delete view();
    m_controler->deleteLater();
}

myQQuickView *Widget::view() const
{
    return m_controler->view();
}

void Widget::buildTray()
{
    m_trayIcon = new QSystemTrayIcon(this);
    auto *show = m_showAction = new QAction(this);
    show->setObjectName(QStringLiteral("showAction"));
    connect(show, &QAction::triggered, this, &Widget::showWindow);
    auto *quit = m_quitAction = new QAction(this);
    quit->setObjectName(QStringLiteral("quitAction"));
    connect(quit, &QAction::triggered, this, &Widget::exitSYS);
    nameTrayActions();
    connect(m_controler, &Ui_Controler::windowTextsChanged, this, &Widget::nameTrayActions);
    m_trayMenu = new QMenu(this);
    if (m_link.virtualMouse)
        addEmulationActions();
    m_trayMenu->addAction(show);
    m_trayMenu->addAction(quit);
    m_trayMenu->setStyleSheet(QLatin1String(kTrayMenuStyle));
    m_trayIcon->setContextMenu(m_trayMenu);
    m_trayIcon->setToolTip(QStringLiteral("BRENTAL OSPRA MOUSE Q880"));
    m_trayIcon->setIcon(loadTrayIcon());
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &Widget::trayIconActivated);
    m_trayIcon->setVisible(true);
}

void Widget::nameTrayActions()
{
    const QStringList texts = m_controler->windowTexts();
    m_showAction->setText(texts.value(WindowTexts::Show));
    m_quitAction->setText(texts.value(WindowTexts::Quit));
}

void Widget::addEmulationActions()
{
    VirtualMouse *mouse = m_link.virtualMouse;
    auto *unplug = m_trayMenu->addAction(tr("Unplug virtual mouse"));
    auto *plug = m_trayMenu->addAction(tr("Plug virtual mouse"));
    auto *press = m_trayMenu->addAction(tr("Press DPI button"));
    m_trayMenu->addSeparator();
    auto sync = [=] {
        unplug->setEnabled(mouse->isPlugged());
        plug->setEnabled(!mouse->isPlugged());
        press->setEnabled(mouse->isPlugged());
    };
    sync();
    connect(unplug, &QAction::triggered, mouse, &VirtualMouse::unplug);
    connect(plug, &QAction::triggered, mouse, &VirtualMouse::plug);
    connect(press, &QAction::triggered, this, [this, mouse] {
        m_emulatedStage = m_emulatedStage % 4 + 1;
        mouse->raiseStageChange(m_emulatedStage);
    });
    connect(mouse, &VirtualMouse::presenceChanged, this, sync);
    // Plugging and unplugging the virtual mouse is a hotplug like any other.
    connect(mouse, &VirtualMouse::presenceChanged, this, &Widget::deviceChanged, Qt::QueuedConnection);
}

void Widget::showNotice(const QString &text)
{
    qCInfo(lcApp).noquote() << "notice:" << text;
    const QString title = m_controler->windowTexts().value(WindowTexts::NoticeTitle);
    // The desktop's notification service reaches the person with or without a tray area.
    if (DesktopNotifications::available() && DesktopNotifications::send(title, text, kNoticeMs))
        return;
    if (m_link.trayAvailable)
        m_trayIcon->showMessage(title, text, QSystemTrayIcon::Information, kNoticeMs);
}

void Widget::deviceChanged()
{
    if (!m_hid.isListenerRunning()) {
        m_deviceTimer.start();
        return;
    }
    // The system's list tells whether the interface in use is still there, also for a mouse whose
    // event interface stays quiet when it goes. Another device, another mouse included, changes nothing.
    const DeviceDescriptor inUse = m_hid.devices().value(m_hid.currentDeviceIndex());
    const QList<HidInterfaceInfo> found = m_link.io->enumerate(inUse.vid, inUse.pid);
    const bool present = !inUse.commandPath.isEmpty()
        && std::any_of(found.cbegin(), found.cend(),
                       [&inUse](const HidInterfaceInfo &entry) { return entry.path == inUse.commandPath; });
    if (!present) {
        m_hid.stopListener();
        deviceLost();
    }
}

void Widget::deviceLost()
{
    if (!m_connected)
        return;
    qCDebug(lcApp) << "Device removed";
    m_connected = false;
    setDeviceState(kRemoved);
    showNotice(m_controler->windowTexts().value(WindowTexts::RemovedHeading));
    // A mouse plugged back in (or another one) meanwhile is found by the next check.
    m_deviceTimer.start();
}

void Widget::checkDevice()
{
    // A check hands the link a new device list and caps: not while an operation uses them.
    view()->linkWorker()->whenIdle([this] { checkDeviceNow(); });
}

void Widget::checkDeviceNow()
{
    const DeviceScan scan = scanDevices(DataPaths::deviceTable(), *m_link.io, m_link.emulation);
    applyScan(m_hid, scan);
    for (const EntryCheck &check : scan.checks) {
        if (check.state == EntryCheck::State::Invalid)
            printLine(check.detail);
    }
    if (scan.selected >= 0 && !scan.permissionDenied)
        connectDevice(scan.selected);
    else
        disconnectDevice(scan.selected >= 0);
    emit deviceChecked(m_connected);
}

void Widget::connectDevice(int index)
{
    qCDebug(lcApp) << "Device Connect";
    view()->clearHidBusy();
    // The event interface is opened before anything is sent: one this user may not read is the
    // permission panel, not a connection that the listener would at once report lost.
    const KeyOptionBit &stageReports = ProtocolDriver::commandsOf(m_hid.deviceCaps().family()).stageReports;
    if (m_hid.startListener(index, stageReports) == Hid_Thread::ListenerStart::Denied) {
        disconnectDevice(true);
        return;
    }
    m_deniedReported = false;
    m_connected = true;
    setDeviceState(kConnected);
    showNotice(m_controler->windowTexts().value(WindowTexts::ConnectedNotice));
    view()->setEnabled(true);
    readProfileImages();
}

void Widget::disconnectDevice(bool permissionDenied)
{
    qCDebug(lcApp) << "Device DisConnect";
    const bool wasConnected = m_connected;
    m_connected = false;
    if (permissionDenied && !m_deniedReported) {
        // Found but not ours to open: the one trouble the user can fix, so say how, once.
        m_deniedReported = true;
        const QString text = WindowTexts::filled(m_controler->windowTexts(), WindowTexts::PermissionNotice,
                                                 QLatin1String(kPermissionFix));
        printLine(text);
        showNotice(text);
    }
    // The window stays where it is and says why the pages are gone; the title bar still moves,
    // minimises and closes it.
    const QString state = permissionDenied ? kDenied
        : wasConnected || m_controler->deviceState() == kRemoved ? kRemoved
                                                                    : kAbsent;
    if (state != m_controler->deviceState() && state != kDenied)
        printLine(QStringLiteral("no mouse connected"));
    setDeviceState(state);
}

void Widget::setDeviceState(const QString &state)
{
    if (state != m_loggedState)
        qCInfo(lcApp).noquote() << "the window shows:" << state;
    m_loggedState = state;
    m_controler->setDeviceState(state);
    // Without the mouse the state panel covers the pages; the title bar must still move and close the
    // window, so the view keeps taking input.
    if (state != kConnected)
        view()->setEnabled(true);
}

void Widget::readProfileImages()
{
    // One notice for the lot: a mouse that does not answer the first read answers none. The pages
    // come up after the read, read or not, as they always have.
    const bool started = view()->runAction(view()->windowText(WindowTexts::SettingsNotRead),
                                           [](ProfileOperations &p) { return p.loadProfileImages(); },
                                           [this](bool) { startUp(); });
    if (!started)
        startUp();
}

void Widget::startUp()
{
    view()->initUI();
    QCoreApplication::postEvent(this, new UserEvent(UserEvent::kRunUI));
}

void Widget::customEvent(QEvent *event)
{
    if (event->type() != UserEvent::kType)
        return;
    const auto *user = dynamic_cast<UserEvent *>(event);
    if (user && user->value() == UserEvent::kRunUI)
        view()->runUI();
}

void Widget::closeEvent(QCloseEvent *event)
{
    // Without a tray a hidden window could never be brought back.
    if (!m_link.trayAvailable)
        exitSYS();
    QWidget::closeEvent(event);
}

void Widget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A window the system hides (minimised) stays whole. The release waits until the call that hid
    // the window has returned: that call may come from the scene itself (its close button).
    if (!event->spontaneous() && m_link.trayAvailable)
        QMetaObject::invokeMethod(this, [this] {
            // The native window and its frame buffer go with the scene; showing makes them again
            // where the window was.
            if (!isVisible() && view()->releaseScene()) {
                // Placed by the window manager or moved by the person, the window asks for that
                // place when it is made again.
                const QPoint at = pos();
                destroy();
                move(at);
            }
        }, Qt::QueuedConnection);
}

void Widget::showEvent(QShowEvent *event)
{
    view()->rebuildScene();
    QWidget::showEvent(event);
}

void Widget::exitSYS()
{
    m_hid.endCommands();
    m_hid.stopListener();
    QCoreApplication::exit(0);
}

void Widget::receiveMessage(const QString &)
{
    qCDebug(lcApp) << "a second start asks for the window";
    showWindow();
}

void Widget::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Panels that speak StatusNotifierItem report any activation as a single click.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        showWindow();
}

void Widget::showWindow()
{
    // Without a mouse the window shows why, so it comes back in every state.
    WindowRestore::post(this);
}
