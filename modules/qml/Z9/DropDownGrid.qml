// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A field with a pop-up grid three fields wide. Empty cells pad the last row and cannot be chosen.
// From the keyboard: Space or Enter opens it, the arrows point at a cell, Space or Enter chooses it,
// Esc closes without a choice.
Item {
    id: dropGrid
    property bool isDrop: false
    property ListModel mdItems: ListModel {}
    property int currentSelect: 0
    property string textValue: currentSelect >= 0 && currentSelect < mdItems.count
                               ? mdItems.get(currentSelect).textValue : ""
    property color borderColor: Look.colorGray1
    property color bgColor: Look.colorGray0
    property int horizontalOffset: 0
    signal btnClick()
    signal valueChange(int index)

    readonly property int cellCount: Math.ceil(mdItems.count / 3) * 3
    // The cell the arrow keys point at while the grid is open.
    property int keyCell: -1

    function open() {
        isDrop = true
        keyCell = currentSelect
        popup.open()
    }

    function close() {
        isDrop = false
        popup.close()
    }

    function choose(index) {
        if (index >= 0 && index < mdItems.count && mdItems.get(index).textValue !== "")
            currentSelect = index
        close()
        btnClick()
    }

    function pointAt(cell) {
        if (cell >= 0 && cell < cellCount)
            keyCell = cell
    }

    function closeMenu() { close() }

    height: 24
    z: popup.visible ? 100 : 0

    // Left and right go a cell, up and down a row of three.
    function cellStep(key) {
        switch (key) {
        case Qt.Key_Left: return -1
        case Qt.Key_Right: return 1
        case Qt.Key_Up: return -3
        case Qt.Key_Down: return 3
        default: return 0
        }
    }

    Keys.onPressed: function(event) {
        var step = cellStep(event.key)
        event.accepted = isDrop && (event.key === Qt.Key_Escape || step !== 0)
        if (!event.accepted)
            return
        if (step === 0)
            close()
        else
            pointAt(Math.max(keyCell, 0) + step)
    }

    DropField {
        id: field
        objectName: "field"
        width: parent.width
        text: dropGrid.textValue
        isOpen: dropGrid.isDrop
        color: dropGrid.bgColor
        border.color: dropGrid.borderColor
        horizontalOffset: dropGrid.horizontalOffset
        onClicked: {
            if (popup.moving)
                return
            if (dropGrid.isDrop)
                dropGrid.close()
            else
                dropGrid.open()
        }
        onActivated: {
            if (popup.moving)
                return
            if (dropGrid.isDrop)
                dropGrid.choose(dropGrid.keyCell)
            else
                dropGrid.open()
        }
    }

    DropPopup {
        id: popup
        objectName: "popup"
        y: 24
        width: 3 * dropGrid.width
        height: 24 * dropGrid.cellCount / 3
        duration: 180 - 10 * dropGrid.cellCount

        DropGridCells {
            items: dropGrid.mdItems
            cellCount: dropGrid.cellCount
            keyCell: dropGrid.keyCell
            cellWidth: dropGrid.width
            bgColor: dropGrid.bgColor
            borderColor: dropGrid.borderColor
            onChosen: function(index) { dropGrid.choose(index) }
        }
    }
}
