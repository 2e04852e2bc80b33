// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A dialog over the mask: title bar with a close image, draggable by its background and kept inside
// the window. Pages put their body under the title bar.
Rectangle {
    id: dialog
    property string title
    default property alias body: bodyArea.data
    // True while one of the page's own pop-ups (a list, a menu, an edit) is open.
    property bool popupOpen: false
    signal closeClicked()
    signal pressed()

    // Esc: the open pop-up closes first, as a press on the page's background closes it; else the page.
    function dismiss() {
        if (popupOpen)
            pressed()
        else
            closeClicked()
    }

    color: Look.colorGray0
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    function centre() {
        x = Math.round((parent.width - width) / 2)
        y = Math.round((parent.height - height) / 2)
    }

    DragInside {
        target: dialog
        onPressed: dialog.pressed()
    }

    Rectangle {
        id: titleBar
        width: parent.width
        height: 40
        color: Look.colorBlack

        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: dialog.title
            font.family: Look.fontFamily
            font.pixelSize: Look.fontMaxSize
            font.bold: true
            color: Look.fontColor
        }

        TitleButton {
            objectName: "dialogClose"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            normal: Look.sourceCloseBtn
            hovered: Look.sourceCloseBtnH
            name: Look.closeName
            onClicked: dialog.closeClicked()
        }
    }

    Rectangle {
        y: 40
        width: parent.width
        height: 1
        color: Look.colorOrange
    }

    Item {
        id: bodyArea
        y: 41
        width: parent.width
        height: parent.height - 41
    }
}
