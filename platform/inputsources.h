// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "inputsource.h"

#include <memory>
#include <vector>

// The sources to try, best first: desktop-wide capture, then the program's own windows.
std::vector<std::unique_ptr<InputSource>> defaultInputSources();
