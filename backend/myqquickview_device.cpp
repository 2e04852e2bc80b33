#include "myqquickview.h"

#include "hid_thread.h"

void myQQuickView::clearHidBusy()
{
    if (m_device)
        m_device->releaseHid();
}
