// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// An image that acts on press and shows its hover form under the pointer.
Image {
    id: button
    property url normal
    property url hovered
    // What the picture means, for assistive tools.
    property string name
    signal activated()

    source: area.containsMouse || area.pressed ? hovered : normal

    MouseArea {
        id: area
        anchors.fill: parent
        anchors.margins: -4
        hoverEnabled: true
        onPressed: button.activated()
    }

    TabStop {
        name: button.name
        onActivated: button.activated()
    }
}
