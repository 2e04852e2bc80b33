// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.view

// Moves the frameless window while the button is held. The window system moves it where it can
// (snapping, edges, Wayland); elsewhere the host moves the window by the pointer's offset from the
// press point, so that point stays under the pointer.
MouseArea {
    property point pressPoint
    property bool movedBySystem: false
    signal grabbed()

    onPressed: function(mouse) {
        pressPoint = Qt.point(mouse.x, mouse.y)
        grabbed()
        movedBySystem = UiCtl.startSystemMove()
    }
    onReleased: movedBySystem = false
    onCanceled: movedBySystem = false
    onPositionChanged: function(mouse) {
        if (!pressed || movedBySystem)
            return
        UiCtl.onXChanged(mouse.x - pressPoint.x)
        UiCtl.onYChanged(mouse.y - pressPoint.y)
    }
}
