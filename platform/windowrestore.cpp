// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowrestore.h"

#include <QPointer>
#include <QWidget>

void WindowRestore::post(QWidget *window)
{
    QMetaObject::invokeMethod(
        window,
        [target = QPointer<QWidget>(window)] {
            if (!target)
                return;
            target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
            target->setVisible(true);
            target->raise();
            target->activateWindow();
        },
        Qt::QueuedConnection);
}
