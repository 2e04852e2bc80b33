// SPDX-License-Identifier: GPL-3.0-or-later
#include "myqquickview.h"

#include "deviceoperations.h"
#include "pointersettings.h"
#include "settingskeys.h"
#include "settingswatcher.h"
#include "ui_controler.h"

#include <QJSValue>
#include <QQmlExtensionPlugin>
#include <QLoggingCategory>
#include <QPixmapCache>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QThread>
#include <malloc.h>

Q_LOGGING_CATEGORY(lcView, "ospra.view")

// The compiled-in QML modules the documents import: the documents themselves, the backend's tables
// and rules, and this view with its controller.
Q_IMPORT_QML_PLUGIN(io_github_ospra_uiPlugin)
Q_IMPORT_QML_PLUGIN(io_github_ospra_backendPlugin)
Q_IMPORT_QML_PLUGIN(io_github_ospra_viewPlugin)

myQQuickView::myQQuickView(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // A change of the macro library cut short by a crash is settled before any page reads it.
    m_data.macros.reconcile();
    m_watcher = new SettingsWatcher(m_data.store.root(), this);
    connect(m_watcher, &SettingsWatcher::changed, this, &myQQuickView::settingsChangedOnDisk);
    createScene();
}

void myQQuickView::createScene()
{
    // The engine's parent is this view: the documents' singletons find it there (ofEngine).
    m_engine = new QQmlEngine(this);
    // Where the compiled-in modules lie (the documents', the backend's and this view's).
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_scene = new QQuickWidget(m_engine, m_window);
    m_scene->setObjectName(QStringLiteral("scene"));
    m_scene->setResizeMode(QQuickWidget::SizeViewToRootObject);
    // The window is frameless and translucent; the document draws its own rounded frame.
    m_scene->setClearColor(Qt::transparent);
    m_scene->setAttribute(Qt::WA_AlwaysStackOnTop);
    emit sceneCreated();
}

QQuickWidget *myQQuickView::widget() const
{
    return m_scene;
}

QQmlEngine *myQQuickView::engine() const
{
    return m_engine;
}

QQuickWindow *myQQuickView::quickWindow() const
{
    return m_scene ? m_scene->quickWindow() : nullptr;
}

QQuickItem *myQQuickView::rootObject() const
{
    return m_scene ? m_scene->rootObject() : nullptr;
}

QList<QQmlError> myQQuickView::errors() const
{
    return m_scene ? m_scene->errors() : QList<QQmlError>();
}

QUrl myQQuickView::source() const
{
    return m_scene ? m_scene->source() : QUrl();
}

void myQQuickView::setSource(const QUrl &url)
{
    if (m_scene)
        m_scene->setSource(url);
    else
        qCWarning(lcView) << "no scene to load" << url << "into while it is released";
}

QSize myQQuickView::size() const
{
    return m_scene ? m_scene->size() : QSize();
}

QImage myQQuickView::grabFramebuffer() const
{
    return m_scene ? m_scene->grabFramebuffer() : QImage();
}

bool myQQuickView::isEnabled() const
{
    return m_scene && m_scene->isEnabled();
}

void myQQuickView::setEnabled(bool enabled)
{
    if (m_scene)
        m_scene->setEnabled(enabled);
}

myQQuickView *myQQuickView::ofEngine(QQmlEngine *engine)
{
    auto *view = qobject_cast<myQQuickView *>(engine->parent());
    if (!view)
        qCWarning(lcView) << "documents of an engine no view owns asked for the view";
    return view;
}

myQQuickView *UiViewSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    myQQuickView *view = myQQuickView::ofEngine(engine);
    // The view outlives its engine; the engine must not delete it.
    if (view)
        QJSEngine::setObjectOwnership(view, QJSEngine::CppOwnership);
    return view;
}

myQQuickView::~myQQuickView()
{
    // The engine holds this view as its UiView singleton: the scene and the engine go first, with
    // the documents, while the view is still whole.
    delete m_scene;
    delete m_engine;
}

Ui_Controler *myQQuickView::controller() const
{
    return m_controller;
}

void myQQuickView::setController(Ui_Controler *controller)
{
    m_controller = controller;
}

QUrl myQQuickView::rootDocument()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/io/github/ospra/ui/main.qml"));
}

bool myQQuickView::callRoot(const char *function, Qt::ConnectionType type, const QVariantList &args)
{
    QQuickItem *root = rootObject();
    if (!root) {
        qCDebug(lcView) << "no root item for" << function;
        return false;
    }
    if (type == Qt::DirectConnection && QThread::currentThread() != thread())
        type = Qt::QueuedConnection;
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
    if (!ok)
        qCDebug(lcView) << "root function" << function << "could not be called";
    return ok;
}

void myQQuickView::initUI()
{
    if (m_released)
        m_released->insert(QStringLiteral("initUI"), true);
    else
        callRoot("initUI", Qt::QueuedConnection);
}

bool myQQuickView::releaseScene()
{
    QQuickItem *root = rootObject();
    if (!root || m_released)
        return false;
    QVariant state;
    if (!QMetaObject::invokeMethod(root, "sceneState", Q_RETURN_ARG(QVariant, state))) {
        qCWarning(lcView) << "the root document cannot tell its state; the scene stays";
        return false;
    }
    if (state.metaType() == QMetaType::fromType<QJSValue>())
        state = state.value<QJSValue>().toVariant();
    const QVariantMap shown = state.toMap();
    if (!shown.value(QStringLiteral("releasable")).toBool()) {
        qCDebug(lcView) << "a page holds an unsaved change or the window is locked; the scene stays";
        return false;
    }
    m_released = shown;
    // The items go first, so that the window's release also drops the pictures only they used.
    m_scene->setSource(QUrl());
    m_scene->quickWindow()->releaseResources();
    // The scene graph lets go of the textures of dropped pictures when it next synchronises, and a
    // widget that is deleted first never does: one frame of the empty scene does it.
    m_scene->grabFramebuffer();
    delete m_scene;
    delete m_engine;
    QPixmapCache::clear();
    // Freed heap stays with the process until trimmed; a program that lives hidden gives it back.
    malloc_trim(0);
    qCDebug(lcView) << "scene released while hidden";
    return true;
}

void myQQuickView::rebuildScene()
{
    if (!m_released)
        return;
    const QVariantMap state = *std::exchange(m_released, std::nullopt);
    createScene();
    m_scene->setSource(rootDocument());
    for (const QQmlError &error : m_scene->errors())
        qCWarning(lcView).noquote() << error.toString();
    // A child made after its window was shown stays hidden unless shown itself. The new scene takes
    // input: a lock of the released scene ended with it.
    if (m_window)
        m_scene->show();
    if (state.value(QStringLiteral("initUI")).toBool())
        initUI();
    else if (state.value(QStringLiteral("shown")).toBool())
        callRoot("restoreUI", Qt::DirectConnection, {state});
}

void myQQuickView::runUI()
{
    if (!m_released)
        callRoot("run", Qt::QueuedConnection);
}

void myQQuickView::setBusy(int busyTime)
{
    callRoot("setProtectUI", Qt::DirectConnection, {busyTime});
}

void myQQuickView::setCurrentDPI(int dpiValue)
{
    if (!m_released) {
        callRoot("setCurrentDPI", Qt::DirectConnection, {dpiValue});
        return;
    }
    // Stage 0 leaves the stage shown as it is, as the root does.
    if (dpiValue != 0)
        m_released->insert(QStringLiteral("dpiStage"), dpiValue - 1);
}

// Only the pages' capture fields take the hooks' input; without a scene there is none to take it.
void myQQuickView::detectKeyboard(bool isDown, uchar usbCode)
{
    if (m_released)
        return;
    callRoot("detectKeyboard", Qt::QueuedConnection, {isDown, int(usbCode)});
}

void myQQuickView::detectMouse(bool isDown, uint code, uint x, uint y)
{
    if (m_released)
        return;
    callRoot("detectMouse", Qt::QueuedConnection, {isDown, code, x, y});
}

void myQQuickView::stageChanged(int stage)
{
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
