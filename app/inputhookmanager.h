// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "copydatachannel.h"
#include "hookprocedure.h"
#include "inputsources.h"

#include <memory>
#include <vector>

class QWidget;

// Owns the program's view of the user's keyboard and mouse for its whole run: feeds the hook
// procedure from the best input source the display offers and receives copy-data messages for
// the main window. Created by the entry point before the window is shown, destroyed after the
// event loop has ended.
class InputHookManager
{
public:
    // Returns at once (no event loop): true when the message is taken, false when it is refused.
    using CopyDataCallback = bool (*)(const CopyDataMessage &message, QWidget *user);

    // `sources` are tried in order; the first that starts delivers all events.
    explicit InputHookManager(bool nonUsBackslash,
                              std::vector<std::unique_ptr<InputSource>> sources = defaultInputSources());
    ~InputHookManager();
    InputHookManager(const InputHookManager &) = delete;
    InputHookManager &operator=(const InputHookManager &) = delete;

    // Starts capturing (again); false when no source can capture at all.
    bool installHooks();
    void removeHooks();
    // True while keys pressed in other programs' windows are seen too.
    bool capturesDesktopWide() const;

    void setKeyboardCallback(HookProcedure::KeyboardCallback callback, void *user);
    void setMouseCallback(HookProcedure::MouseCallback callback, void *user);
    // Receives messages sent to `user`'s window title; a message counts as handled when the callback
    // takes it.
    void setCopyDataCallback(CopyDataCallback callback, QWidget *user);

    const CopyDataServer &copyDataServer() const { return m_copyData; }

private:
    HookProcedure m_procedure;
    std::vector<std::unique_ptr<InputSource>> m_sources;
    InputSource *m_active = nullptr;
    bool m_toldNoDesktopCapture = false;
    CopyDataServer m_copyData;
    CopyDataCallback m_copyDataCallback = nullptr;
    QWidget *m_copyDataUser = nullptr;
};
