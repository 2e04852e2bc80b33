import QtQuick

// Moves the frameless window by the pointer's offset from where it was pressed; the host moves the
// window by that offset, so the press point stays under the pointer.
MouseArea {
    property point pressPoint
    signal grabbed()

    onPressed: function(mouse) {
        pressPoint = Qt.point(mouse.x, mouse.y)
        grabbed()
    }
    onPositionChanged: function(mouse) {
        ui_Ctl.onXChanged(mouse.x - pressPoint.x)
        ui_Ctl.onYChanged(mouse.y - pressPoint.y)
    }
}
