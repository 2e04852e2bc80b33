// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// The pop-up's rows, one for each item's `textValue`.
ListView {
    required property int keyRow
    required property color bgColor
    required property int textOffset
    signal chosen(int index)
    boundsBehavior: Flickable.StopAtBounds
    interactive: false

    delegate: Rectangle {
        id: row
        required property int index
        required property string textValue
        readonly property DropListRows rows: row.ListView.view as DropListRows
        width: row.rows.width
        height: 24
        color: row.index === row.rows.keyRow || rowArea.containsMouse ? Look.colorOrange : row.rows.bgColor
        Accessible.role: Accessible.ListItem
        Accessible.name: row.textValue
        Text {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: row.rows.textOffset
            text: row.textValue
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
        }
        MouseArea {
            id: rowArea
            width: parent.width - 15
            height: parent.height
            hoverEnabled: true
            onClicked: row.rows.chosen(row.index)
        }
    }
}
