// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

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
        TitleButton { objectName: "helpButton"; name: Look.helpName; normal: Look.sourceAsk; hovered: Look.sourceAskH; onClicked: menu.btnClicked(2) }
        TitleButton { objectName: "minimizeButton"; name: Look.minimizeName; normal: Look.sourceMinBtn; hovered: Look.sourceMinBtnH; onClicked: menu.btnClicked(0) }
        TitleButton { objectName: "closeButton"; name: Look.closeName; normal: Look.sourceCloseBtn; hovered: Look.sourceCloseBtnH; onClicked: menu.btnClicked(1) }
    }
}
