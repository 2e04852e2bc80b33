// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocoldriver.h"

#include "driver553.h"
#include "driver560.h"

std::unique_ptr<ProtocolDriver> ProtocolDriver::create(const DeviceCaps &caps, Hid_Thread &hid, ProfileImages &images)
{
    if (caps.family() == DeviceFamily::F560)
        return std::make_unique<Driver560>(caps, hid, images);
    return std::make_unique<Driver553>(caps, hid);
}
