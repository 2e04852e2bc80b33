// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputsources.h"

#include "windowinputsource.h"
#include "xinputsource.h"

std::vector<std::unique_ptr<InputSource>> defaultInputSources()
{
    std::vector<std::unique_ptr<InputSource>> sources;
    sources.push_back(std::make_unique<XInputSource>());
    sources.push_back(std::make_unique<WindowInputSource>());
    return sources;
}
