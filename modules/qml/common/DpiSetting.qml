// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.view
import io.github.ospra.ui

// The DPI panel: one upright slider per stage. Edits stay here until the main Save.
Rectangle {
    id: dpiSetting
    property alias isSave: area.unsaved
    property int currentDPI: 0
    property int dpiCount: 4
    property int currentDpiCount: 4
    property int minDPI: 200
    property int maxDPI: 6000
    property int dpiBase: 50
    property var dpiValueArray: [500, 1000, 1500, 2000, 3000, 4000, 5000, 6000]
    property var dpiSettingLang: ["DPI", "Stored values changed", "", "", ""]
    property alias dpiSegment: stageList
    // A slider was taken with the pointer: open menus elsewhere close.
    signal sliderPressed()

    // Where the columns stand for 1 ... 8 stages in use: the first column's offset, the space between
    // sliders and between labels. A single slider has no neighbour, so its spacing is that of two.
    // Any other count takes the eight-stage layout.
    readonly property var layouts: [
        { offset: 128, sliderSpacing: 33, labelSpacing: 10 },
        { offset: 109, sliderSpacing: 33, labelSpacing: 10 },
        { offset: 90, sliderSpacing: 33, labelSpacing: 12 },
        { offset: 69, sliderSpacing: 33, labelSpacing: 14 },
        { offset: 50, sliderSpacing: 33, labelSpacing: 14 },
        { offset: 46, sliderSpacing: 27, labelSpacing: 10 },
        { offset: 38, sliderSpacing: 24, labelSpacing: 8 },
        { offset: 30, sliderSpacing: 22, labelSpacing: 4 }
    ]
    readonly property var layout: layouts[currentDpiCount >= 1 && currentDpiCount <= layouts.length
                                          ? currentDpiCount - 1 : layouts.length - 1]

    width: 232
    height: 256
    color: Look.colorBlack

    function stageAt(index: int): DpiStage { return stages.itemAt(index) as DpiStage }
    readonly property int stageCount: stages.count

    function dpiValueProc(index, x, isSendData) {
        var slider = stageAt(index).slider
        var share = (x - slider.minX) / slider.span
        stageAt(index).dpiValue = String(DpiScale.value(share, minDPI, maxDPI, dpiBase))
        if (isSendData)
            isSave = true
    }

    function place(index, value) {
        stageAt(index).slider.setRatioValue(DpiScale.ratio(value, minDPI, maxDPI))
    }

    function shownValues() {
        var values = []
        for (var i = 0; i < stages.count; ++i)
            values[i] = parseInt(stageAt(i).dpiValue, 10)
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
            // Until a mouse is described the panel keeps the range it has.
            if (UiView.deviceCaps.maxDpi > UiView.deviceCaps.minDpi) {
                minDPI = UiView.deviceCaps.minDpi
                maxDPI = UiView.deviceCaps.maxDpi
                dpiBase = UiView.deviceCaps.dpiStep
            }
            // A profile with more stages than the panel has leaves the panel, its stage count
            // included, as it was: nothing of it is shown or sent.
            var stored = parseInt(area.value(SettingsKeys.dpiCount), 10)
            if (!(stored <= DpiScale.maxStages)) {
                console.warn("ospra.ui: the profile has", stored, "DPI stages, more than the panel shows; DPI left as it was")
                return
            }
            dpiCount = stored
            currentDpiCount = parseInt(area.value(SettingsKeys.currentDpiCount), 10)
        }
        dpiValueArray = area.list(SettingsKeys.dpiValueArray, isRecovery)
        if (!isRecovery) {
            fillStageList()
            stageList.currentSelect = currentDpiCount - 1
            stageList.closeMenu()
        }
        for (var i = 0; i < stages.count; ++i)
            place(i, dpiValueArray[i])
        if (isSendData)
            saveData()
    }

    // The mouse is sent what the profile keeps: the stored stages with this panel's changes on them.
    function saveData() {
        area.save({ [SettingsKeys.dpiValueArray]: shownValues(), [SettingsKeys.currentDpiCount]: currentDpiCount })
    }

    ProfileArea {
        id: area
        kind: ProfileArea.Dpi
        onReloadWanted: dpiSetting.init(false, false)
        onSaveWanted: dpiSetting.saveData()
    }

    Text {
        id: title
        x: 8
        y: 12
        text: dpiSetting.dpiSettingLang[0]
        font.family: Look.fontFamily
        font.pixelSize: Look.fontMiddleSize
        font.bold: true
        color: Look.fontColor
    }

    // Another program stored other values while this panel holds edits: Save keeps the stages
    // changed here and takes the others as stored.
    Text {
        objectName: "storedChangedNote"
        anchors { left: title.right; right: stageList.left; leftMargin: 8; rightMargin: 8 }
        y: 6
        height: 28
        visible: area.storedChanged
        text: dpiSetting.dpiSettingLang[1]
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font.family: Look.fontFamily
        font.pixelSize: Look.fontMinSize
        color: Look.colorOrange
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
        normal: Look.sourceBack
        hovered: Look.sourceBackH
        name: Look.resetName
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
        delegate: DpiStage {
            id: stage
            required property int index
            // The repeater places its stages on the panel.
            readonly property DpiSetting panel: stage.parent as DpiSetting
            visible: stage.index < stage.panel.currentDpiCount
            x: stage.panel.layout.offset - 12 + stage.index * stage.panel.pitch - width / 2
            sliderName: "dpiSlider" + stage.index
            name: stage.panel.dpiSettingLang[0] + " " + (stage.index + 1) + ": " + stage.dpiValue
            colour: stage.index === stage.panel.currentDPI ? Look.colorOrange : Look.colorBlue
            onPressed: stage.panel.sliderPressed()
            onMoved: function(x) { stage.panel.dpiValueProc(stage.index, x, false) }
            onReleased: function(x) { stage.panel.dpiValueProc(stage.index, x, true) }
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
                id: label
                required property int index
                // The labels' row sits on the panel.
                readonly property DpiSetting panel: label.parent.parent as DpiSetting
                objectName: "dpiLabel" + label.index
                visible: label.index < label.panel.currentDpiCount
                width: 24
                horizontalAlignment: Text.AlignHCenter
                text: label.panel.stageCount > label.index ? label.panel.stageAt(label.index).dpiValue : ""
                font.family: Look.fontFamily
                font.pixelSize: Look.fontMinSize
                color: label.index === label.panel.currentDPI ? Look.colorOrange : Look.fontColor
            }
        }
    }
}
