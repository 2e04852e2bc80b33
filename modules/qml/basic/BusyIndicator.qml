import QtQuick

// "LOADING ......", pulsing while busy.
Item {
    id: busy
    property bool isBusy: false
    property alias busyText: label.text

    function setBusy(value) { isBusy = value }

    width: label.implicitWidth
    height: label.implicitHeight
    visible: isBusy

    Text {
        id: label
        text: "LOADING ......"
        font.family: fontFamily
        font.pixelSize: fontMaxSize
        font.bold: true
        color: fontColor

        SequentialAnimation on opacity {
            running: busy.isBusy
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
            NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
        }
    }
}
