import QtQuick
import Ospra.Backend
import "../Z9"
import "../basic"

// The DPI panel: one upright slider per stage. Edits stay here until the main Save.
Rectangle {
    id: dpiSetting
    property bool isSave: false
    property int currentDPI: 0
    property int dpiCount: 4
    property int currentDpiCount: 4
    property int minDPI: 200
    property int maxDPI: 6000
    property int dpiBase: 50
    property string sensorType: "3360"
    property var dpiValueArray: [500, 1000, 1500, 2000, 3000, 4000, 5000, 6000]
    property var dpiSettingLang: ["DPI", "", "", "", ""]
    property alias dpiSegment: stageList

    readonly property var layout: DpiScale.layout(currentDpiCount)

    width: 232
    height: 256
    color: colorBlack

    function dpiValueProc(index, x, isSendData) {
        stages.itemAt(index).dpiValue = String(DpiScale.value(x, minDPI, maxDPI, dpiBase))
        if (isSendData)
            isSave = true
    }

    function place(index, value) {
        stages.itemAt(index).slider.setRatioValue(DpiScale.ratio(value, minDPI, maxDPI))
    }

    function shownValues() {
        var values = []
        for (var i = 0; i < stages.count; ++i)
            values.push(parseInt(stages.itemAt(i).dpiValue, 10))
        return values
    }

    function fillStageList() {
        stageList.mdItems.clear()
        for (var n = 1; n <= dpiCount; ++n)
            stageList.mdItems.append({ textValue: String(n) })
        stageList.count = stageList.mdItems.count
    }

    function init(isSendData, isRecovery) {
        if (!isRecovery) {
            minDPI = parseInt(ui_View.getGlobalData("mouse/minDPI"), 10)
            maxDPI = parseInt(ui_View.getGlobalData("mouse/maxDPI"), 10)
            sensorType = String(ui_View.getGlobalData("mouse/sensorType"))
            dpiBase = parseInt(ui_View.getGlobalData("mouse/dpiBase"), 10)
            // A profile with more stages than the panel has leaves the panel, its stage count
            // included, as it was: nothing of it is shown or sent.
            var stored = parseInt(ui_View.getData("mouse/dpiCount", false), 10)
            if (!(stored <= DpiScale.maxStages)) {
                console.warn("ospra.ui: the profile has", stored, "DPI stages, more than the panel shows; DPI left as it was")
                return
            }
            dpiCount = stored
            currentDpiCount = parseInt(ui_View.getData("mouse/currentDpiCount", false), 10)
        }
        dpiValueArray = ui_View.getDataList("mouse/dpiValueArray", isRecovery)
        if (!isRecovery) {
            fillStageList()
            stageList.currentSelect = currentDpiCount - 1
            stageList.closeMenu()
        }
        for (var i = 0; i < stages.count; ++i)
            place(i, dpiValueArray[i])
        if (isSendData)
            saveData(true)
    }

    function saveData(isSendData) {
        var values = shownValues()
        ui_View.setDataList("mouse/dpiValueArray", values)
        ui_View.setData("mouse/currentDpiCount", currentDpiCount)
        if (isSendData)
            ui_View.mouseSetDpi(currentDpiCount, sensorType, values)
    }

    Text {
        x: 8
        y: 12
        text: dpiSetting.dpiSettingLang[0]
        font.family: fontFamily
        font.pixelSize: fontMiddleSize
        font.bold: true
        color: fontColor
    }

    DropDownList {
        id: stageList
        objectName: "stageList"
        anchors.right: resetImage.left
        anchors.rightMargin: 16
        y: 8
        width: 64
        horizontalOffset: -8
        z: 10
        onValueChange: function(index) {
            dpiSetting.currentDpiCount = index + 1
            dpiSetting.isSave = true
        }
    }

    TitleButton {
        id: resetImage
        objectName: "resetImage"
        anchors { top: parent.top; right: parent.right; topMargin: 10; rightMargin: 8 }
        normal: sourceBack
        hovered: sourceBackH
        name: resetName
        onClicked: {
            dpiSetting.init(false, true)
            dpiSetting.isSave = true
        }
    }

    // The sliders stand upright, minimum at the bottom. Columns are `sliderSpacing` apart plus the
    // track's own thickness, so every stage count stays centred on the panel.
    readonly property int pitch: layout.sliderSpacing + 6
    readonly property real groupCentre: layout.offset - 12 + pitch * (currentDpiCount - 1) / 2

    Repeater {
        id: stages
        model: DpiScale.maxStages
        delegate: Item {
            id: stage
            property string dpiValue: "2000"
            property alias slider: slider
            visible: index < dpiSetting.currentDpiCount
            x: dpiSetting.layout.offset - 12 + index * dpiSetting.pitch - width / 2
            y: 44
            width: 12
            height: 176

            SliderButton {
                id: slider
                objectName: "dpiSlider" + index
                name: dpiSetting.dpiSettingLang[0] + " " + (index + 1) + ": " + stage.dpiValue
                width: 176
                x: (stage.width - width) / 2
                y: (stage.height - height) / 2
                rotation: 270
                colorS: index === dpiSetting.currentDPI ? colorOrange : colorBlue
                onBtnClick: mainFocus()
                onValueChange: function(x) { dpiSetting.dpiValueProc(index, x, false) }
                onValueChangeDelay: function(x) { dpiSetting.dpiValueProc(index, x, true) }
            }
        }
    }

    Row {
        id: labelRow
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: dpiSetting.groupCentre - width / 2
        spacing: dpiSetting.layout.labelSpacing
        Repeater {
            model: DpiScale.maxStages
            delegate: Text {
                objectName: "dpiLabel" + index
                visible: index < dpiSetting.currentDpiCount
                width: 24
                horizontalAlignment: Text.AlignHCenter
                text: stages.count > index ? stages.itemAt(index).dpiValue : ""
                font.family: fontFamily
                font.pixelSize: fontMinSize
                color: index === dpiSetting.currentDPI ? colorOrange : fontColor
            }
        }
    }
}
