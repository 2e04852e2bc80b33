// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputhookmanager.h"

#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcHooks, "ospra.hooks")

InputHookManager::InputHookManager(bool nonUsBackslash, std::vector<std::unique_ptr<InputSource>> sources)
    : m_procedure(nonUsBackslash)
    , m_sources(std::move(sources))
{
    installHooks();
}

InputHookManager::~InputHookManager()
{
    removeHooks();
}

bool InputHookManager::installHooks()
{
    // Stops the current source first, so calling again restarts capture instead of running two
    // sources.
    removeHooks();
    // Both lambdas capture this, so every source feeds the one HookProcedure whose key state
    // survives restarts.
    const InputSource::Sink sink{
        [this](const KeyboardHookEvent &event) { m_procedure.keyboardEvent(event); },
        [this](const MouseHookEvent &event) { m_procedure.mouseEvent(event); },
    };
    for (const std::unique_ptr<InputSource> &source : m_sources) {
        // The first source that starts wins, and later sources are not tried.
        if (source->start(sink)) {
            m_active = source.get();
            break;
        }
    }
    // Logged once per manager, even across repeated installs.
    if (!capturesDesktopWide() && !m_toldNoDesktopCapture) {
        m_toldNoDesktopCapture = true;
        qCDebug(lcHooks) << "no desktop-wide key capture here;"
                         << (m_active ? "keys and buttons are recorded while ospra's window has them"
                                      : "keys and buttons are not recorded");
    }
    return m_active != nullptr;
}

void InputHookManager::removeHooks()
{
    if (m_active)
        m_active->stop();
    m_active = nullptr;
}

bool InputHookManager::capturesDesktopWide() const
{
    return m_active && m_active->isDesktopWide();
}

void InputHookManager::setKeyboardCallback(HookProcedure::KeyboardCallback callback, void *user)
{
    m_procedure.setKeyboardCallback(callback, user);
}

void InputHookManager::setMouseCallback(HookProcedure::MouseCallback callback, void *user)
{
    m_procedure.setMouseCallback(callback, user);
}

void InputHookManager::setCopyDataCallback(CopyDataCallback callback, QWidget *user)
{
    m_copyDataCallback = callback;
    m_copyDataUser = user;
    // The callback is read when a message arrives, and a message that comes with none set is
    // refused.
    m_copyData.setHandler([this](const CopyDataMessage &message) {
        return m_copyDataCallback && m_copyDataCallback(message, m_copyDataUser);
    });
    // The server listens under the window's current title; a null window closes it.
    if (user)
        m_copyData.listen(user->windowTitle());
    else
        m_copyData.close();
}
