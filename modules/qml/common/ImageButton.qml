import QtQuick

// An image that acts on press and shows its hover form under the pointer.
Image {
    id: button
    property url normal
    property url hovered
    signal activated()

    source: area.containsMouse || area.pressed ? hovered : normal

    MouseArea {
        id: area
        anchors.fill: parent
        anchors.margins: -4
        hoverEnabled: true
        onPressed: button.activated()
    }
}
