import QtQuick

// A field with a pop-up grid three fields wide. Empty cells pad the last row and cannot be chosen.
Item {
    id: dropGrid
    property bool isDrop: false
    property ListModel mdItems: ListModel {}
    property int currentSelect: 0
    property string textValue: currentSelect >= 0 && currentSelect < mdItems.count
                               ? mdItems.get(currentSelect).textValue : ""
    property color borderColor: colorGray1
    property color bgColor: colorGray0
    property int horizontalOffset: 0
    signal btnClick()
    signal valueChange(int index)

    readonly property int cellCount: Math.ceil(mdItems.count / 3) * 3

    function close() {
        isDrop = false
        popup.close()
    }

    function closeMenu() { close() }

    height: 24
    z: popup.visible ? 100 : 0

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
            if (dropGrid.isDrop) {
                dropGrid.close()
            } else {
                dropGrid.isDrop = true
                popup.open()
            }
        }
    }

    DropPopup {
        id: popup
        objectName: "popup"
        y: 24
        width: 3 * dropGrid.width
        height: 24 * dropGrid.cellCount / 3
        duration: 180 - 10 * dropGrid.cellCount

        Grid {
            columns: 3
            Repeater {
                model: dropGrid.cellCount
                delegate: Rectangle {
                    readonly property string cellText: index < dropGrid.mdItems.count
                                                       ? dropGrid.mdItems.get(index).textValue : ""
                    width: dropGrid.width
                    height: 24
                    color: index === dropGrid.currentSelect || (cellArea.containsMouse && cellText !== "")
                           ? colorOrange : dropGrid.bgColor
                    border.width: 1
                    border.color: dropGrid.borderColor
                    Text {
                        anchors.centerIn: parent
                        text: parent.cellText
                        font.family: fontFamily
                        font.pixelSize: fontNormalSize
                        color: fontColor
                    }
                    MouseArea {
                        id: cellArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            if (parent.cellText !== "")
                                dropGrid.currentSelect = index
                            dropGrid.close()
                            dropGrid.btnClick()
                        }
                    }
                }
            }
        }
    }
}
