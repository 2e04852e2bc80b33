// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "deviceview.h"

// The link's view where no window exists (ospractl, the benchmark): it has nothing to show.
class HeadlessView : public DeviceView
{
public:
    void stageChanged(int) override {}
    void showNotice(const QString &) override {}
    void deviceRemoved() override {}
};
