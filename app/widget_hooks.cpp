// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget.h"

#include "copydatareceiver.h"
#include "inputhookmanager.h"
#include "myqquickview.h"

// The hook manager hands back the pointer given in attachHooks; a null user drops the event,
// otherwise the view gets the key with its arguments swapped into its own order, state first, then
// usage.
void Widget::onHookKey(uchar usage, uchar isDown, void *user)
{
    if (auto *window = static_cast<Widget *>(user))
        window->view()->detectKeyboard(isDown, usage);
}

void Widget::onHookMouse(uchar code, uchar isDown, uint x, uint y, void *user)
{
    if (auto *window = static_cast<Widget *>(user))
        window->view()->detectMouse(isDown, code, x, y);
}

// The window arrives already as a QWidget, so it is passed straight on to the warning.
bool Widget::onCopyData(const CopyDataMessage &message, QWidget *user)
{
    return CopyDataReceiver::showWarning(message, user);
}

// All three callbacks get this window as their user pointer; the static receivers cast it back to
// reach the view.
void Widget::attachHooks(InputHookManager &hooks)
{
    hooks.setKeyboardCallback(onHookKey, this);
    hooks.setMouseCallback(onHookMouse, this);
    hooks.setCopyDataCallback(onCopyData, this);
}
