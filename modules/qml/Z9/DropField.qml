// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// The closed face of the drop-downs: text and the arrow that turns while open. Space and Enter
// give `activated`, which the drop-down takes as opening it or choosing the row the arrows point at.
Rectangle {
    id: field
    property string text
    property int horizontalOffset: 0
    property bool isOpen: false
    signal clicked()
    signal activated()

    height: 24
    border.width: 1

    Text {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: field.horizontalOffset
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: field.text
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        color: Look.fontColor
    }

    Image {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        source: field.isOpen ? Look.sourceDropBtnU : Look.sourceDropBtn
    }

    MouseArea {
        anchors.fill: parent
        onClicked: field.clicked()
    }

    TabStop {
        name: field.text
        role: Accessible.ComboBox
        onActivated: field.activated()
    }
}
