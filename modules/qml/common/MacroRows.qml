// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// The stored macros' names, one row each.
ListView {
    signal rowPressed(int row)
    // A right click on a row, at this point of the list.
    signal menuAsked(point at)
    signal renameAsked(int row, Item rowItem, string name)
    signal rowActivated(int row)
    delegate: Rectangle {
        id: row
        required property int index
        required property string modelData
        readonly property MacroRows rows: row.ListView.view as MacroRows
        width: row.rows.width
        height: 27
        color: row.ListView.isCurrentItem || rowArea.containsMouse ? Look.colorOrange : "transparent"
        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24
            elide: Text.ElideRight
            text: row.modelData
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
        }
        MouseArea {
            id: rowArea
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onPressed: function(mouse) {
                row.rows.rowPressed(row.index)
                if (mouse.button === Qt.RightButton)
                    row.rows.menuAsked(mapToItem(row.rows, mouse.x, mouse.y))
            }
            onDoubleClicked: row.rows.renameAsked(row.index, row, row.modelData)
        }
        TabStop {
            name: row.modelData
            role: Accessible.ListItem
            onActivated: row.rows.rowActivated(row.index)
        }
    }
}
