// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// Label, then a 12 x 12 box. Handlers of btnClick see the state from before the click.
Item {
    id: checkBox
    property string textValue
    property bool isSelect: false
    property int index: -1
    property int gapValue: 8
    property color bgColor: "transparent"
    property color borderColor: Look.colorGray2
    signal btnClick(int index)

    function toggle() {
        btnClick(index)
        isSelect = !isSelect
    }

    width: box.x + box.width
    height: Math.max(label.height, box.height)

    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        text: checkBox.textValue
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        color: Look.fontColor
    }

    Rectangle {
        id: box
        x: label.width + checkBox.gapValue
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        radius: 2
        color: checkBox.bgColor
        border.width: 1
        border.color: checkBox.borderColor

        Image {
            anchors.centerIn: parent
            source: Look.sourceCheckBtn
            visible: checkBox.isSelect
        }
    }

    MouseArea {
        anchors.fill: parent
        anchors.margins: -6
        onClicked: checkBox.toggle()
    }

    TabStop {
        name: checkBox.textValue
        role: Accessible.CheckBox
        checked: checkBox.isSelect
        onActivated: checkBox.toggle()
    }
}
