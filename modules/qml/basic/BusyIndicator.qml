// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// "LOADING ......", pulsing while busy, on a plate of its own so that it reads over any page.
Rectangle {
    id: busy
    property bool isBusy: false
    property alias busyText: label.text

    function setBusy(value) { isBusy = value }

    width: label.implicitWidth + 32
    height: label.implicitHeight + 12
    radius: 4
    color: Look.colorGray0
    border.width: 1
    border.color: Look.colorGray1
    visible: isBusy

    Text {
        id: label
        anchors.centerIn: parent
        text: "LOADING ......"
        font.family: Look.fontFamily
        font.pixelSize: Look.fontMaxSize
        font.bold: true
        color: Look.fontColor

        SequentialAnimation on opacity {
            running: busy.isBusy
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
            NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
        }
    }
}
