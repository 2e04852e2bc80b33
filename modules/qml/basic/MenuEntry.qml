// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A 216 x 24 entry of a menu or box, orange under the pointer.
Rectangle {
    id: entry
    property string text
    property color normalColor: Look.colorBlack
    property bool bold: false
    property bool centred: false
    property int role: Accessible.MenuItem
    // The width the text needs, margins included.
    readonly property real textWidth: label.implicitWidth + 16
    signal clicked()

    width: 216
    height: 24
    color: area.containsMouse ? Look.colorOrange : normalColor

    Text {
        id: label
        x: entry.centred ? (parent.width - width) / 2 : 8
        width: Math.min(implicitWidth, parent.width - 16)
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        text: entry.text
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        font.bold: entry.bold
        color: Look.fontColor
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: entry.clicked()
    }

    TabStop {
        name: entry.text
        role: entry.role
        onActivated: entry.clicked()
    }
}
