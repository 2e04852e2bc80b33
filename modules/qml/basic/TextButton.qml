// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A flat button with a centred bold label, orange under the pointer.
Rectangle {
    id: button
    property string text
    property color normalColor: Look.colorBlue
    readonly property bool hovered: area.containsMouse
    // The usual width, or the label's where a language's word is longer: for buttons with room to grow.
    readonly property real fittingWidth: Math.max(64, label.implicitWidth + 12)
    signal clicked()

    width: 64
    height: 24
    color: hovered ? Look.colorOrange : normalColor

    Text {
        id: label
        anchors.centerIn: parent
        width: parent.width - 4
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: button.text
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        font.bold: true
        color: Look.fontColor
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }

    TabStop {
        name: button.text
        onActivated: button.clicked()
    }
}
