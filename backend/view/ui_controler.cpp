// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_controler.h"

#include "hid_thread.h"
#include "myqquickview.h"
#include "settingskeys.h"
#include "windowtexts.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQmlError>

#include <QSettings>
#include <QWidget>
#include <QWindow>

Q_DECLARE_LOGGING_CATEGORY(lcView)

Ui_Controler::Ui_Controler(QObject *parent)
    : QObject(parent)
{
}

void Ui_Controler::setupView(QWidget *window, Hid_Thread *hid)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("Widget"));
    m_window = window;
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    window->setWindowOpacity(1.0);
    window->setAttribute(Qt::WA_TranslucentBackground);
    // Scoped to the window itself: unscoped, it would reach every dialog the window parents (file
    // dialogs, message boxes) and draw them black on black.
    window->setStyleSheet(QStringLiteral("#%1 { background:transparent; }").arg(window->objectName()));

    m_view = new myQQuickView(window);
    m_view->setObjectName(QStringLiteral("ui_View"));
    loadWindowTexts();
    connect(m_view, &myQQuickView::languageChosen, this, &Ui_Controler::loadWindowTexts);
    // Set before the document loads, so that its bindings may use them as well as its functions.
    m_view->setController(this);
    m_view->setDevice(hid);
    m_view->setSource(myQQuickView::rootDocument());
    for (const QQmlError &error : m_view->errors())
        qCWarning(lcView).noquote() << error.toString();
    // The document has one size; a window manager's resize would only add a transparent band.
    window->setFixedSize(m_view->size());

    window->setWindowTitle(m_view->data().store.getGlobalData(SettingsKeys::name).toString());
}

void Ui_Controler::loadWindowTexts()
{
    m_windowTexts = WindowTexts::forLanguage(m_view->data().store.getGlobalData(SettingsKeys::language).toString());
    emit windowTextsChanged();
}

Ui_Controler *UiCtlSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    myQQuickView *view = myQQuickView::ofEngine(engine);
    Ui_Controler *controller = view ? view->controller() : nullptr;
    if (controller)
        QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

void Ui_Controler::onMinimize()
{
    if (m_window)
        m_window->showMinimized();
}

void Ui_Controler::onClose()
{
    if (!m_window)
        return;
    if (m_closeQuits)
        emit quitRequested();
    else
        m_window->hide();
}

void Ui_Controler::setDeviceState(const QString &state)
{
    if (state == m_deviceState)
        return;
    m_deviceState = state;
    emit deviceStateChanged();
}

bool Ui_Controler::startSystemMove()
{
    QWindow *handle = m_window ? m_window->windowHandle() : nullptr;
    return handle && handle->startSystemMove();
}

void Ui_Controler::onXChanged(int x)
{
    if (m_window)
        m_window->move(m_window->x() + x, m_window->y());
}

void Ui_Controler::onYChanged(int y)
{
    if (m_window)
        m_window->move(m_window->x(), m_window->y() + y);
}

void Ui_Controler::setBusy(int busyTime)
{
    if (m_view)
        m_view->setBusy(busyTime);
}

void Ui_Controler::setBusy()
{
    setBusy(0);
}
