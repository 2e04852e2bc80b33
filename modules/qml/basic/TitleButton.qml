import QtQuick

// A 20 x 20 image button that shows its hover form under the pointer.
Image {
    id: button
    property url normal
    property url hovered
    signal clicked()

    width: 20
    height: 20
    fillMode: Image.PreserveAspectFit
    source: area.containsMouse ? hovered : normal

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
