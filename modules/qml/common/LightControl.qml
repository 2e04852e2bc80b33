import QtQuick
import "../Z9"

// The lighting panel as far as the main window uses it: title, mode list and the unsaved flag. The
// lighting page replaces it.
Rectangle {
    id: lightControl
    property bool isSave: false
    property var lightControlLang: ["Light"]
    property alias lightModel: lightModel

    function init(isSendData, isRecovery) { }
    function saveData(isSendData, isStep) { }
    function lightControlFocus() { lightModel.closeMenu() }

    width: 232
    height: 176
    color: colorBlack

    Text {
        x: 8
        anchors.verticalCenter: lightModel.verticalCenter
        text: lightControl.lightControlLang[0]
        font.family: fontFamily
        font.pixelSize: fontMiddleSize
        font.bold: true
        color: fontColor
    }

    DropDownList {
        id: lightModel
        objectName: "lightModel"
        x: parent.width - 8 - 16 - 8 - width
        y: 8
        width: 120
        count: mdItems.count
    }
}
