// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A field with a pop-up list of at most 10 visible rows; more rows bring a scroll bar, grey like the
// window's frames and orange while dragged. A chosen row
// is reported by valueChange once the pop-up has closed. From the keyboard: Space or Enter opens it,
// the arrows point at a row, Space or Enter chooses it, Esc closes without a choice.
Item {
    id: dropList
    property bool isDrop: false
    property int count: 0
    property ListModel mdItems: ListModel {}
    property int currentSelect: 2
    property string textValue: currentSelect >= 0 && currentSelect < mdItems.count
                               ? mdItems.get(currentSelect).textValue : ""
    property color borderColor: Look.colorGray1
    property color bgColor: Look.colorGray0
    property int horizontalOffset: 0
    signal btnClick()
    signal valueChange(int index)
    signal dragSignal(bool isDrag)

    property int chosenIndex: -1
    // The row the arrow keys point at while the list is open.
    property int keyRow: -1
    readonly property int visibleRows: Math.min(count, 10)

    function open() {
        isDrop = true
        keyRow = currentSelect
        list.positionViewAtIndex(currentSelect, ListView.Contain)
        popup.open()
    }

    function choose(index) {
        currentSelect = index
        chosenIndex = index
        close()
    }

    function pointAt(row) {
        keyRow = Math.max(0, Math.min(count - 1, row))
        list.positionViewAtIndex(keyRow, ListView.Contain)
    }

    function close() {
        isDrop = false
        popup.close()
    }

    function closeMenu() {
        if (isDrop && !popup.moving)
            close()
    }

    height: 24
    z: popup.visible ? 100 : 0

    Keys.onEscapePressed: function(event) {
        event.accepted = isDrop
        if (isDrop)
            close()
    }
    Keys.onUpPressed: function(event) {
        event.accepted = isDrop
        if (isDrop)
            pointAt(keyRow - 1)
    }
    Keys.onDownPressed: function(event) {
        event.accepted = isDrop
        if (isDrop)
            pointAt(keyRow + 1)
    }

    DropField {
        id: field
        objectName: "field"
        width: parent.width
        text: dropList.textValue
        isOpen: dropList.isDrop
        color: dropList.bgColor
        border.color: dropList.borderColor
        horizontalOffset: dropList.horizontalOffset
        onClicked: {
            dropList.btnClick()
            if (popup.moving)
                return
            if (dropList.isDrop)
                dropList.close()
            else
                dropList.open()
        }
        onActivated: {
            if (popup.moving)
                return
            if (!dropList.isDrop) {
                dropList.btnClick()
                dropList.open()
            } else if (dropList.keyRow >= 0) {
                dropList.choose(dropList.keyRow)
            } else {
                dropList.close()
            }
        }
    }

    DropPopup {
        id: popup
        objectName: "popup"
        y: 24
        width: parent.width
        height: 24 * dropList.visibleRows
        travel: 24 * dropList.count
        duration: 180 - 10 * dropList.count
        onClosed: {
            if (dropList.chosenIndex < 0)
                return
            var index = dropList.chosenIndex
            dropList.chosenIndex = -1
            dropList.valueChange(index)
        }

        DropListRows {
            id: list
            objectName: "rows"
            width: popup.width
            height: popup.height
            model: dropList.mdItems
            keyRow: dropList.keyRow
            bgColor: dropList.bgColor
            textOffset: dropList.horizontalOffset
            onChosen: function(index) { dropList.choose(index) }
        }

        Rectangle {
            id: scrollBar
            objectName: "scrollBar"
            visible: dropList.count > 10
            x: popup.width - width
            width: 12
            height: popup.height * 10 / Math.max(dropList.count, 1)
            y: list.contentHeight > list.height
               ? list.contentY / (list.contentHeight - list.height) * (popup.height - height) : 0
            radius: 2
            color: barArea.pressed ? Look.colorOrange : Look.colorGray1
            border.width: 1
            border.color: Look.colorGray2

            MouseArea {
                id: barArea
                anchors.fill: parent
                property real pressY
                property real startY
                onPressed: function(mouse) {
                    pressY = mapToItem(popup, mouse.x, mouse.y).y
                    startY = scrollBar.y
                    dropList.dragSignal(true)
                }
                onPositionChanged: function(mouse) {
                    var room = popup.height - scrollBar.height
                    var y = Math.max(0, Math.min(room, startY + mapToItem(popup, mouse.x, mouse.y).y - pressY))
                    list.contentY = room > 0 ? y / room * (list.contentHeight - list.height) : 0
                }
                onReleased: dropList.dragSignal(false)
            }
        }
    }
}
