// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Chooses Qt's X11 platform in a Wayland session that offers XWayland, unless the user chose a
// platform: keys and buttons can only be captured from X clients, so the program's own window
// must be one for recording to see what is typed into it. Call before the application object exists.
void preferX11Platform();
