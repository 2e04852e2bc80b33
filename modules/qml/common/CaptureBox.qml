// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A field that waits for keys after a click: orange while waiting.
Rectangle {
    id: box
    property string text
    property bool waiting: false
    // The label the page shows for the box, for assistive tools.
    property string name
    signal pressed()

    height: 24
    color: waiting ? Look.colorOrange : Look.colorGray0
    border.width: 1
    border.color: Look.colorGray1

    Text {
        anchors.centerIn: parent
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideLeft
        text: box.text
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        color: Look.fontColor
    }
    MouseArea {
        anchors.fill: parent
        onPressed: box.pressed()
    }
    TabStop {
        name: box.name
        onActivated: box.pressed()
    }
}
