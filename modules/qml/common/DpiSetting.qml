// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.view
import io.github.ospra.ui

// The DPI panel: one upright slider per stage. Edits stay here until the main Save.
Rectangle {
    id: dpiSetting
    property alias isSave: dpi.modified
    property int currentDPI: 0
    readonly property alias dpiCount: dpi.stageCount
    property alias currentDpiCount: dpi.stagesInUse
    readonly property alias values: dpi.values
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

    // The value under a slider's handle at x.
    function dpiValueProc(index, x) {
        var slider = stageAt(index).slider
        dpi.setValue(index, DpiScale.value((x - slider.minX) / slider.span, dpi.minDpi, dpi.maxDpi, dpi.dpiStep))
    }

    // Shows what the profile stores.
    function init() { dpi.revert() }

    // The stage list and the sliders follow values replaced as a whole; a dragged slider moves itself.
    function showStages() {
        stageList.mdItems.clear()
        for (var n = 1; n <= dpi.stageCount; ++n)
            stageList.mdItems.append({ textValue: String(n) })
        stageList.count = stageList.mdItems.count
        stageList.currentSelect = dpi.stagesInUse - 1
        stageList.closeMenu()
        for (var i = 0; i < stages.count; ++i)
            stageAt(i).slider.place(DpiScale.ratio(dpi.values[i], dpi.minDpi, dpi.maxDpi))
    }

    DpiArea {
        id: dpi
        onValuesReplaced: dpiSetting.showStages()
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
        visible: dpi.storedChanged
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
        onValueChange: function(index) { dpi.stagesInUse = index + 1 }
    }

    TitleButton {
        id: resetImage
        objectName: "resetImage"
        anchors { top: parent.top; right: parent.right; topMargin: 10; rightMargin: 8 }
        normal: Look.sourceBack
        hovered: Look.sourceBackH
        name: Look.resetName
        onClicked: dpi.takeFactoryValues()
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
            dpiValue: String(stage.panel.values[stage.index])
            name: stage.panel.dpiSettingLang[0] + " " + (stage.index + 1) + ": " + stage.dpiValue
            colour: stage.index === stage.panel.currentDPI ? Look.colorOrange : Look.colorBlue
            onPressed: stage.panel.sliderPressed()
            onMoved: function(x) { stage.panel.dpiValueProc(stage.index, x) }
            onReleased: function(x) { stage.panel.dpiValueProc(stage.index, x) }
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
                text: String(label.panel.values[label.index])
                font.family: Look.fontFamily
                font.pixelSize: Look.fontMinSize
                color: label.index === label.panel.currentDPI ? Look.colorOrange : Look.fontColor
            }
        }
    }
}
