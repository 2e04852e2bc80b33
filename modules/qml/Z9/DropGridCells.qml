// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// The pop-up's cells, three a row.
Grid {
    id: cells
    required property ListModel items
    required property int cellCount
    required property int keyCell
    required property int cellWidth
    required property color bgColor
    required property color borderColor
    signal chosen(int index)
    columns: 3
    Repeater {
        model: cells.cellCount
        delegate: Rectangle {
            id: cell
            required property int index
            readonly property DropGridCells grid: cell.parent as DropGridCells
            readonly property string cellText: cell.index < cell.grid.items.count
                                               ? cell.grid.items.get(cell.index).textValue : ""
            width: cell.grid.cellWidth
            height: 24
            color: cell.index === cell.grid.keyCell || (cellArea.containsMouse && cellText !== "")
                   ? Look.colorOrange : cell.grid.bgColor
            Accessible.role: Accessible.ListItem
            Accessible.name: cellText
            border.width: 1
            border.color: cell.grid.borderColor
            Text {
                anchors.centerIn: parent
                text: cell.cellText
                font.family: Look.fontFamily
                font.pixelSize: Look.fontNormalSize
                color: Look.fontColor
            }
            MouseArea {
                id: cellArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: cell.grid.chosen(cell.index)
            }
        }
    }
}
