// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A ring with a dot while selected, the label to its right. It never clears itself: the page clears
// the others of its group.
Item {
    id: radio
    property string textValue
    property bool isSelect: false
    property int index: -1
    property int gapValue: 16
    signal btnClick(int index)

    function choose() {
        isSelect = true
        btnClick(index)
    }

    width: label.x + label.width
    height: Math.max(label.height, ring.height)

    Rectangle {
        id: ring
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 4
        color: "transparent"
        border.width: 1
        border.color: Look.colorGray3

        Rectangle {
            anchors.centerIn: parent
            width: 6
            height: 6
            radius: 2
            color: Look.colorOrange
            visible: radio.isSelect
        }
    }

    Text {
        id: label
        x: ring.width + radio.gapValue
        anchors.verticalCenter: parent.verticalCenter
        text: radio.textValue
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        color: Look.fontColor
    }

    MouseArea {
        anchors.fill: parent
        anchors.margins: -6
        onClicked: radio.choose()
    }

    TabStop {
        name: radio.textValue
        role: Accessible.RadioButton
        checked: radio.isSelect
        onActivated: radio.choose()
    }
}
