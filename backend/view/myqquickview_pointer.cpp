// SPDX-License-Identifier: GPL-3.0-or-later
#include "myqquickview.h"

#include "desktoppointersettings.h"

#include <QTimer>

void myQQuickView::setPointerSettings(std::unique_ptr<PointerSettings> settings)
{
    m_pointer = std::move(settings);
}

PointerSettings &myQQuickView::pointer()
{
    if (!m_pointer)
        m_pointer = createDesktopPointerSettings();
    return *m_pointer;
}

void myQQuickView::pointerNotice()
{
    // A profile switch or the page's reset sets all three at once, and the saves of one step of
    // the person run one after the other: one notice says it for them, after the last.
    if (pointer().unsupported().isEmpty() || m_pointerNoticeDue)
        return;
    m_pointerNoticeDue = true;
    m_worker->whenIdle([this] {
        QTimer::singleShot(0, this, [this] {
            m_pointerNoticeDue = false;
            emit noticeRequested(QStringLiteral("Not changed: %1").arg(pointer().unsupported()));
        });
    });
}
