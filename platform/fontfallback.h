// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pages ask for the font Windows ships for Chinese UI text, "微软雅黑" (Microsoft YaHei), which Linux
// desktops do not have. Maps both of its names to the CJK sans fonts fontconfig offers, so Chinese and
// Latin text render in one matching face. Call once after the application object exists.
void installFontFallback();
