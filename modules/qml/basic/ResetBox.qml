// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// Asks before the current profile goes back to its factory settings. Draggable inside the window.
Rectangle {
    id: resetBox
    property string title
    property string message
    property string cancelText
    property string okText
    signal cancelled()
    signal accepted()

    function dismiss() { cancelled() }

    function centre() {
        x = Math.round((parent.width - width) / 2)
        y = Math.round((parent.height - height) / 2)
    }

    width: 427
    height: 102
    color: Look.colorGray0
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: title
    Accessible.description: message
    Keys.onReturnPressed: accepted()
    Keys.onEnterPressed: accepted()

    DragInside { target: resetBox }

    Rectangle {
        id: titleBar
        width: parent.width
        height: 30
        color: Look.colorBlack
        Text {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: resetBox.title
            font.family: Look.fontFamily
            font.pixelSize: Look.fontMiddleSize
            font.bold: true
            color: Look.fontColor
        }
    }

    Text {
        x: 12
        y: titleBar.height + 15
        width: parent.width - 24
        elide: Text.ElideRight
        text: resetBox.message
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        font.bold: true
        color: Look.fontColor
    }

    TextButton {
        id: okButton
        objectName: "resetOk"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        width: 88
        height: 25
        text: resetBox.okText
        onClicked: resetBox.accepted()
    }

    TextButton {
        objectName: "resetCancel"
        anchors.right: okButton.left
        anchors.rightMargin: 7
        anchors.bottom: okButton.bottom
        width: 88
        height: 25
        text: resetBox.cancelText
        onClicked: resetBox.cancelled()
    }
}
