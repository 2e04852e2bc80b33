// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace WindowRestore {

// Restores the window once the event loop runs: shown, no longer minimised, raised and active.
void post(QWidget *window);

} // namespace WindowRestore
