/*
 * Hosts the QML root document in a transparent widget and carries calls between it and the
 * backend. The constructor settles the macro library, reads the stored device type once and
 * registers the UI types. Every later call into the document goes through callRoot, which invokes
 * a root function by name with QVariant arguments and returns false when no root item is loaded or
 * the call cannot be made. The DeviceView callbacks may arrive from the listener's thread, so they
 * become queued calls or signals.
 */
#include "myqquickview.h"

#include "deviceoperations.h"
#include "pointersettings.h"
#include "uitypes.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QThread>

Q_LOGGING_CATEGORY(lcView, "ospra.view")

namespace {
const QString kApConfig = QStringLiteral("./modules/setting/apConfig.bin");
}

myQQuickView::myQQuickView(QWidget *parent)
    : QQuickWidget(parent)
{
    // The widget follows the root item's size, so the document decides the window size.
    setResizeMode(QQuickWidget::SizeViewToRootObject);
    // The window is frameless and translucent; the document draws its own rounded frame.
    setClearColor(Qt::transparent);
    // Lets the widget be drawn above sibling widgets, so the transparent clear colour shows what
    // lies behind it.
    setAttribute(Qt::WA_AlwaysStackOnTop);
    // A change of the macro library cut short by a crash is settled before any page reads it.
    m_data.macros.reconcile();
    readDeviceType();
    registerUiTypes();
}

myQQuickView::~myQQuickView() = default;

QUrl myQQuickView::rootDocument()
{
    return QUrl(QStringLiteral("qrc:/modules/qml/main.qml"));
}

void myQQuickView::readDeviceType()
{
    // A missing key only logs a warning; the store's accessors below still give their defaults.
    if (!m_data.store.getGlobalData(QStringLiteral("mouse/icType")).isValid())
        qCWarning(lcView) << "no mouse/icType in" << kApConfig << "- device type left at defaults";
    m_isColorful = m_data.store.isColorful();
    m_isGun = m_data.store.isGun();
    m_icType = m_data.store.icType();
    m_is55328 = m_data.store.is55328();
}

bool myQQuickView::callRoot(const char *function, Qt::ConnectionType type, const QVariantList &args)
{
    QQuickItem *root = rootObject();
    if (!root) {
        qCDebug(lcView) << "no root item for" << function;
        return false;
    }
    // Invoking the root item directly from another thread would run document code off the GUI
    // thread, so such calls are queued instead.
    if (type == Qt::DirectConnection && QThread::currentThread() != thread())
        type = Qt::QueuedConnection;
    // value() gives an invalid QVariant past the end, so unused slots cost nothing; only 0, 1, 2
    // and 4 arguments are dispatched.
    const QVariant a0 = args.value(0), a1 = args.value(1), a2 = args.value(2), a3 = args.value(3);
    bool ok = false;
    switch (args.size()) {
    case 0:
        ok = QMetaObject::invokeMethod(root, function, type);
        break;
    case 1:
        ok = QMetaObject::invokeMethod(root, function, type, Q_ARG(QVariant, a0));
        break;
    case 2:
        ok = QMetaObject::invokeMethod(root, function, type, Q_ARG(QVariant, a0), Q_ARG(QVariant, a1));
        break;
    case 4:
        ok = QMetaObject::invokeMethod(root, function, type, Q_ARG(QVariant, a0), Q_ARG(QVariant, a1),
                                       Q_ARG(QVariant, a2), Q_ARG(QVariant, a3));
        break;
    default:
        Q_UNREACHABLE();
    }
    // For a queued call, ok means only that the call was posted, not that the function ran.
    if (!ok)
        qCDebug(lcView) << "root function" << function << "could not be called";
    return ok;
}

void myQQuickView::initUI()
{
    callRoot("initUI", Qt::QueuedConnection);
}

void myQQuickView::runUI()
{
    callRoot("run", Qt::QueuedConnection);
}

void myQQuickView::setBusy(int busyTime)
{
    callRoot("setProtectUI", Qt::DirectConnection, {busyTime});
}

void myQQuickView::setCurrentDPI(int dpiValue)
{
    callRoot("setCurrentDPI", Qt::DirectConnection, {dpiValue});
}

void myQQuickView::detectKeyboard(bool isDown, uchar usbCode)
{
    // The key code goes as an int so that the document gets a plain number.
    callRoot("detectKeyboard", Qt::QueuedConnection, {isDown, int(usbCode)});
}

void myQQuickView::detectMouse(bool isDown, uint code, uint x, uint y)
{
    callRoot("detectMouse", Qt::QueuedConnection, {isDown, code, x, y});
}

void myQQuickView::stageChanged(int stage)
{
    // May run on the listener's thread; callRoot then queues setCurrentDPI's direct call.
    setCurrentDPI(stage);
}

void myQQuickView::showNotice(const QString &text)
{
    // Queued across threads by the signal itself; on the GUI thread it is shown at once.
    emit noticeRequested(text);
}

void myQQuickView::deviceRemoved()
{
    // The window decides what it shows without the mouse (a panel over the pages).
    QMetaObject::invokeMethod(this, &myQQuickView::deviceLost, Qt::QueuedConnection);
}
