#include "myqquickview.h"

#include "hid_thread.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcView)

void myQQuickView::clearHidBusy()
{
    if (m_device)
        m_device->releaseHid();
}

void myQQuickView::mouseReadProfile(uint profileNo)
{
    if (!m_device || profileNo >= uint(ProfileImages::kImages))
        return;
    // The read replaces the image only when it succeeded.
    m_device->hid560_8CH_readProfile(m_profileImages.image(int(profileNo)).data(), uchar(profileNo));
    if (!m_device->lastCommandOk())
        qCWarning(lcView) << "profile image" << profileNo << "not read from the mouse; the previous one is kept";
}
