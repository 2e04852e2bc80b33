// SPDX-License-Identifier: GPL-3.0-or-later
#include "myqquickview.h"

#include "buildinfo.h"
#include "deviceoperations.h"
#include "pointersettings.h"
#include "profilearea.h"
#include "settingskeys.h"
#include "settingswatcher.h"
#include "ui_controler.h"

#include <QQmlExtensionPlugin>
#include <QLoggingCategory>
#include <QPixmapCache>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QThread>
#include <algorithm>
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
    m_worker = new LinkWorker(this);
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
    m_sceneShowsPages = false;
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
    // A running operation uses the link worker's files: it ends before they go.
    delete m_worker;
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

QString myQQuickView::version()
{
    return QStringLiteral(OSPRA_VERSION);
}

void myQQuickView::initUI()
{
    if (m_released) {
        m_pagesDue = true;
        return;
    }
    m_pagesShown = true;
    QMetaObject::invokeMethod(this, &myQQuickView::bringPagesUp, Qt::QueuedConnection);
}

// The first time a scene shows the pages for a mouse, the mouse is put on its first profile where
// its family has profiles to choose; the pages then come up from the stored settings, and show the
// stage the mouse is on.
void myQQuickView::bringPagesUp()
{
    if (!std::exchange(m_sceneShowsPages, true))
        mouseSelectFirstProfile();
    emit pagesWanted();
    mouseGetCurrentDPI();
}

bool myQQuickView::hasModifiedArea() const
{
    return std::any_of(m_areas.cbegin(), m_areas.cend(), [](const QPointer<ProfileArea> &a) { return a && a->modified(); });
}

bool myQQuickView::releaseScene()
{
    if (!rootObject() || m_released)
        return false;
    // The power-on lock and the lock of an action keep the scene's input off; their end would be
    // lost with the scene. A running operation ends on the scene's areas.
    if (hasModifiedArea() || !isEnabled() || m_worker->isBusy()) {
        qCDebug(lcView) << "a page holds an unsaved change or the window is locked; the scene stays";
        return false;
    }
    m_released = true;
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
    m_released = false;
    createScene();
    m_scene->setSource(rootDocument());
    for (const QQmlError &error : m_scene->errors())
        qCWarning(lcView).noquote() << error.toString();
    // A child made after its window was shown stays hidden unless shown itself. The new scene takes
    // input: a lock of the released scene ended with it.
    if (m_window)
        m_scene->show();
    if (std::exchange(m_pagesDue, false))
        initUI();
    else if (m_pagesShown)
        restorePages();
}

// A scene built again shows the pages without asking the mouse.
void myQQuickView::restorePages()
{
    m_sceneShowsPages = true;
    emit pagesRestored();
}

void myQQuickView::runUI()
{
    if (!m_released)
        QMetaObject::invokeMethod(this, &myQQuickView::runWanted, Qt::QueuedConnection);
}

void myQQuickView::setBusy(int busyTime)
{
    emit busyWanted(busyTime);
}

void myQQuickView::setCurrentDPI(int dpiValue)
{
    // Stage 0 leaves the stage shown as it is.
    if (dpiValue == 0)
        return;
    if (QThread::currentThread() == thread())
        setActiveStage(dpiValue - 1);
    else
        QMetaObject::invokeMethod(this, [this, dpiValue] { setActiveStage(dpiValue - 1); }, Qt::QueuedConnection);
}

void myQQuickView::setActiveStage(int stage)
{
    if (stage == m_activeStage)
        return;
    m_activeStage = stage;
    emit activeStageChanged();
}

// Only the pages' capture fields take the hooks' input; without a scene there is none to take it.
void myQQuickView::detectKeyboard(bool isDown, uchar usbCode)
{
    if (m_released)
        return;
    QMetaObject::invokeMethod(this, [this, isDown, usbCode] { emit keyboardInput(isDown, usbCode); }, Qt::QueuedConnection);
}

void myQQuickView::detectMouse(bool isDown, uint code, uint x, uint y)
{
    if (m_released)
        return;
    QMetaObject::invokeMethod(this, [this, isDown, code, x, y] { emit mouseInput(isDown, code, x, y); }, Qt::QueuedConnection);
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

void myQQuickView::reportFailure(const QString &sentence)
{
    m_failure = sentence;
    emit failureChanged();
    emit noticeRequested(sentence);
}

void myQQuickView::dismissFailure()
{
    if (m_failure.isEmpty())
        return;
    m_failure.clear();
    emit failureChanged();
}

void myQQuickView::deviceRemoved()
{
    // The window decides what it shows without the mouse (a panel over the pages).
    QMetaObject::invokeMethod(this, &myQQuickView::deviceLost, Qt::QueuedConnection);
}
