// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// One section of the assignment dialog: a heading over a rule, then its controls.
Item {
    id: section
    property string title
    default property alias content: body.data
    property int bodyHeight: 40

    width: 400
    height: 32 + bodyHeight

    Text {
        x: 32
        y: 8
        text: section.title
        font.family: Look.fontFamily
        font.pixelSize: Look.fontMiddleSize
        font.bold: true
        color: Look.fontColor
    }
    Rectangle {
        x: 32
        y: 30
        width: parent.width - 48
        height: 1
        color: Look.colorBlack
    }
    Item {
        id: body
        x: 32
        y: 40
        width: parent.width - 48
        height: section.bodyHeight - 8
    }
}
