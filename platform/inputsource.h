// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hookevents.h"

#include <functional>

// Where the hook procedure gets its events from: a desktop-wide capture where the display allows
// one, otherwise the program's own windows. Events are delivered on the GUI thread and never
// consumed: other programs see every key and button as before.
class InputSource
{
public:
    struct Sink
    {
        std::function<void(const KeyboardHookEvent &)> key;
        std::function<void(const MouseHookEvent &)> mouse;
    };

    virtual ~InputSource() = default;

    // Starts delivering to `sink`; false when this source cannot capture here.
    virtual bool start(const Sink &sink) = 0;
    virtual void stop() = 0;
    // True when keys pressed in other programs' windows are seen too.
    virtual bool isDesktopWide() const = 0;
};
