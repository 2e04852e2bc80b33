// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceoperations.h"
#include "deviceopslog.h"
#include "hid_thread.h"
#include "protocoldriver.h"
#include "settingsstore.h"

// Defined once here and declared in deviceopslog.h, so every operations file logs under the same
// category.
Q_LOGGING_CATEGORY(lcDeviceOps, "ospra.deviceops")

DeviceOperations::DeviceOperations(Hid_Thread &hid, SettingsStore &store)
    : m_hid(hid)
    , m_store(store)
{
}

DeviceOperations::~DeviceOperations() = default;

const DeviceCaps &DeviceOperations::caps() const
{
    return m_hid.deviceCaps();
}

ProtocolDriver &DeviceOperations::driver()
{
    // Chosen again only when a device check found a mouse of the other family.
    if (!m_driver || m_driver->family() != caps().family())
        m_driver = ProtocolDriver::create(caps(), m_hid, m_images);
    return *m_driver;
}

uint DeviceOperations::profileImagesToLoad()
{
    return driver().imagesToLoad();
}

void DeviceOperations::holdMouse()
{
    m_hid.beginOperation();
}

void DeviceOperations::releaseMouse()
{
    m_hid.endOperation();
}
