// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A 20 x 20 image button that shows its hover form under the pointer.
Image {
    id: button
    property url normal
    property url hovered
    // What the picture means, for assistive tools.
    property string name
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

    TabStop {
        name: button.name
        onActivated: button.clicked()
    }
}
