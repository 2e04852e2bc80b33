#include "deviceoperations.h"
#include "deviceopslog.h"
#include "settingsstore.h"

Q_LOGGING_CATEGORY(lcDeviceOps, "ospra.deviceops")

DeviceCaps DeviceCaps::of(const SettingsStore &store)
{
    return {store.icType(), store.isColorful(), store.isGun(), store.is55328()};
}

DeviceOperations::DeviceOperations(Hid_Thread &hid, SettingsStore &store)
    : m_hid(hid)
    , m_store(store)
    , m_caps(DeviceCaps::of(store))
{
}
