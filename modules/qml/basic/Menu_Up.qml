import QtQuick
import "../Z9"

// Title buttons (help, minimise, close) with the profile drop-down 16 px to their left.
Item {
    id: menu
    property alias profileBtn: profileList
    signal btnClicked(int btnIndex)

    width: buttons.width
    height: buttons.height

    // Declared first: the Tab order follows the row from left to right.
    DropDownList {
        id: profileList
        objectName: "profileList"
        x: -16 - width
        y: (menu.height - 24) / 2
        width: 144
        count: mdItems.count
    }

    Row {
        id: buttons
        spacing: 16
        TitleButton { objectName: "helpButton"; name: helpName; normal: sourceAsk; hovered: sourceAskH; onClicked: menu.btnClicked(2) }
        TitleButton { objectName: "minimizeButton"; name: minimizeName; normal: sourceMinBtn; hovered: sourceMinBtnH; onClicked: menu.btnClicked(0) }
        TitleButton { objectName: "closeButton"; name: closeName; normal: sourceCloseBtn; hovered: sourceCloseBtnH; onClicked: menu.btnClicked(1) }
    }
}
