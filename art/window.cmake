# SPDX-License-Identifier: GPL-3.0-or-later
# The three window pictures, fixed to the top of modules/img.
# The frame and the title bar are 9-slice sources; Environment.qml draws them across the window.
ospra_render(OUT background.png SRC window/background.svg SIZE 296 96)
ospra_render(OUT titleBar.png SRC window/titleBar.svg SIZE 448 72)
ospra_render(OUT titleLogo.png SRC logo/titleLogo.svg SIZE 224 40 USES logo/emblem.svg logo/wordmark.svg logo/model.svg)
