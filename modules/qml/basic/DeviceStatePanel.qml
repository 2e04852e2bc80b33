// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// Stands in for the pages while no mouse can be used: none found, one this user may not open, or
// one unplugged while the window was up. It covers everything under the title bar, so the title bar
// still moves, minimises and closes the window.
Rectangle {
    id: panel
    // "absent", "denied" or "removed"; anything else hides the panel.
    property string deviceState: "connected"
    // The frame's texts: headings and hints at 2-7.
    property var texts: []
    readonly property int headingSlot: deviceState === "denied" ? 4 : deviceState === "removed" ? 6 : 2

    visible: deviceState === "absent" || deviceState === "denied" || deviceState === "removed"
    color: "#f0141418"
    border.width: 1
    border.color: Look.colorGray1

    Accessible.role: Accessible.AlertMessage
    Accessible.name: heading.text
    Accessible.description: hint.text

    // Nothing under the panel lights up or takes a click.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 160
        spacing: 16

        Text {
            id: heading
            objectName: "deviceStateHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: panel.texts[panel.headingSlot]
            font.family: Look.fontFamily
            font.pixelSize: 24
            font.bold: true
            color: Look.fontColor
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 2
            color: Look.colorOrange
        }
        Text {
            id: hint
            objectName: "deviceStateHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: panel.texts[panel.headingSlot + 1]
            font.family: Look.fontFamily
            font.pixelSize: Look.fontMiddleSize
            color: Look.colorGray3
        }
    }
}
