// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.view
import io.github.ospra.ui

// The lighting panel: mode, speed and brightness steps, and one colour per DPI stage. Edits wait
// for the main window's Save; the rules behind every choice live in LightRules.
Rectangle {
    id: lightControl
    property alias isSave: light.modified
    property var lightControlLang: ["Light", "Static", "Breath", "Neon", "OFF", "Speed", "Color",
                                    "Brightness", "Twinkling", "Wave", "Gliding", "Finger Moving",
                                    "Vertical Flipping", "YO-YO", "Spotlight", "Breath Loop", "Stored values changed"]
    property alias lightModel: lightModel
    readonly property alias colours: light.colours
    property int selectedBlock: 0
    property alias speedStep: light.speed
    property alias brightnessStep: light.brightness
    // Colour slots follow the DPI panel's stages in use.
    property int stages: 8
    // What the mouse's lighting can do.
    property bool isColorful: false
    property bool is55328: false
    readonly property alias mode: light.mode
    readonly property bool speedShown: LightRules.showsSpeed(mode, lightControl.is55328)
    readonly property bool brightnessShown: LightRules.showsBrightness(mode, lightControl.is55328)

    // Shows what the profile stores, with the effect names of the current language.
    function init() {
        var textSlots = LightRules.modeSlots(lightControl.isColorful, lightControl.is55328)
        modeRows.clear()
        for (var i = 0; i < textSlots.length; ++i)
            modeRows.append({ textValue: lightControl.lightControlLang[textSlots[i]] })
        lightModel.count = modeRows.count
        light.revert()
    }

    // The sliders and the colour fields follow values replaced as a whole.
    function showValues() {
        lightModel.currentSelect = light.mode
        speedSlider.setIndexValue(light.speed, false)
        brightnessSlider.setIndexValue(light.brightness, false)
        selectBlock(0)
    }

    LightingArea {
        id: light
        onValuesReplaced: lightControl.showValues()
    }

    function resetImage() {
        lightControlFocus()
        light.takeFactoryValues()
    }

    function lightControlFocus() {
        lightModel.closeMenu()
        rField.closeFocus()
        gField.closeFocus()
        bField.closeFocus()
    }

    function chooseMode(row) {
        light.chooseMode(row)
        speedSlider.setIndexValue(light.speed, false)
        brightnessSlider.setIndexValue(light.brightness, false)
        selectBlock(0)
    }

    function setBlockColour(colour) {
        light.setColour(selectedBlock, colour)
        showFields(colour)
    }

    function showFields(colour) {
        rField.textValue = String(parseInt(colour.substr(1, 2), 16))
        gField.textValue = String(parseInt(colour.substr(3, 2), 16))
        bField.textValue = String(parseInt(colour.substr(5, 2), 16))
    }

    function placeMarker(colour) {
        marker.x = colorBar.x - 8 + Math.round(LightRules.positionOf(colour) * colorBar.travel)
    }

    function selectBlock(i) {
        selectedBlock = i
        placeMarker(colours[i])
        showFields(colours[i])
    }

    function fieldsEdited() {
        var colour = LightRules.colourOf(Number(rField.textValue), Number(gField.textValue),
                                         Number(bField.textValue))
        placeMarker(colour)
        setBlockColour(colour)
    }

    width: 232
    height: 176 + (speedShown ? 48 : 0) + (brightnessShown ? 48 : 0) - (speedShown && brightnessShown ? 8 : 0)
    color: Look.colorBlack

    ListModel { id: modeRows; ListElement { textValue: "Static" } }

    Text {
        x: 8
        anchors.verticalCenter: lightModel.verticalCenter
        text: lightControl.lightControlLang[0]
        font.family: Look.fontFamily
        font.pixelSize: Look.fontMiddleSize
        font.bold: true
        color: Look.fontColor
    }

    DropDownList {
        id: lightModel
        objectName: "lightModel"
        x: parent.width - 8 - 20 - 8 - width
        y: 8
        z: 10
        width: 120
        mdItems: modeRows
        currentSelect: 0
        onBtnClick: lightControl.lightControlFocus()
        onValueChange: function(index) {
            currentSelect = index
            lightControl.chooseMode(index)
        }
    }

    TitleButton {
        objectName: "lightReset"
        x: parent.width - 8 - width
        anchors.verticalCenter: lightModel.verticalCenter
        normal: Look.sourceBack
        hovered: Look.sourceBackH
        name: Look.resetName
        onClicked: lightControl.resetImage()
    }

    Column {
        id: stepRows
        y: lightModel.y + lightModel.height + 8
        spacing: 8
        StepRow {
            id: speedRow
            visible: lightControl.speedShown
            label: lightControl.lightControlLang[5]
            step: lightControl.speedStep
            sliderName: "speedSlider"
            onStepEnded: function(i) { lightControl.speedStep = i }
            onSliderPressed: lightControl.lightControlFocus()
        }
        StepRow {
            id: brightnessRow
            visible: lightControl.brightnessShown
            label: lightControl.lightControlLang[7]
            step: lightControl.brightnessStep
            sliderName: "brightnessSlider"
            onStepEnded: function(i) { lightControl.brightnessStep = i }
            onSliderPressed: lightControl.lightControlFocus()
        }
    }
    property alias speedSlider: speedRow.slider
    property alias brightnessSlider: brightnessRow.slider

    Rectangle {
        id: rule
        x: 24
        y: stepRows.y + stepRows.height + 15
        width: parent.width - 48
        height: 1
        color: Look.colorGray0
    }

    // Another program stored other values while this panel holds edits: Save keeps what was changed
    // here and takes the rest as stored.
    Rectangle {
        objectName: "storedChangedNote"
        anchors.horizontalCenter: rule.horizontalCenter
        anchors.verticalCenter: rule.verticalCenter
        width: Math.min(rule.width, noteText.implicitWidth + 12)
        height: noteText.implicitHeight
        color: Look.colorBlack
        visible: light.storedChanged
        Text {
            id: noteText
            anchors.fill: parent
            text: lightControl.lightControlLang[16]
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.family: Look.fontFamily
            font.pixelSize: Look.fontMinSize
            color: Look.colorOrange
        }
    }

    Text {
        id: colourLabel
        x: 24
        y: rule.y + 12
        text: lightControl.lightControlLang[6]
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        color: Look.fontColor
    }

    Row {
        id: blocks
        x: colourLabel.x + colourLabel.width + 16
        anchors.verticalCenter: colourLabel.verticalCenter
        spacing: 4
        Repeater {
            model: 8
            delegate: Rectangle {
                id: block
                required property int index
                // The blocks' row sits on the panel.
                readonly property LightControl panel: block.parent.parent as LightControl
                objectName: "colourBlock" + block.index
                visible: LightRules.blockVisible(block.index, block.panel.stages, block.panel.isColorful,
                                                 block.panel.is55328, block.panel.mode)
                width: 14
                height: 14
                color: String(block.panel.colours[block.index])
                border.width: block.panel.selectedBlock === block.index ? 2 : 0
                border.color: Look.colorOrange
                MouseArea { anchors.fill: parent; onClicked: block.panel.selectBlock(block.index) }
                TabStop {
                    name: block.panel.lightControlLang[6] + " " + (block.index + 1)
                    onActivated: block.panel.selectBlock(block.index)
                }
            }
        }
    }

    Item {
        id: marker
        objectName: "colourMarker"
        y: colourLabel.y + 8 + 8
        width: 18
        height: 28
        readonly property string colour: lightControl.colours[lightControl.selectedBlock]
        // Where the pointer's tip stands on the bar.
        readonly property real share: (x + 8 - colorBar.x) / colorBar.travel
        // The pointer first: the numbered box is drawn over its upper corner, never under it.
        Rectangle {
            x: 3
            y: 13
            width: 12
            height: 12
            rotation: 45
            color: marker.colour
        }
        Rectangle {
            width: 17
            height: 17
            color: "#2d2d2d"
            border.color: marker.colour
            Text {
                objectName: "markerNumber"
                anchors.centerIn: parent
                text: String(lightControl.selectedBlock + 1)
                font.family: Look.fontFamily
                font.pixelSize: Look.fontMinSize
                color: Look.fontColor
            }
        }
        MouseArea {
            anchors.fill: parent
            drag.target: marker
            drag.axis: Drag.XAxis
            drag.minimumX: colorBar.x - 8
            drag.maximumX: colorBar.x - 8 + colorBar.travel
            onPressed: {
                lightControl.lightControlFocus()
                lightControl.setBlockColour(LightRules.colourAt(marker.share))
            }
            onPositionChanged: lightControl.setBlockColour(LightRules.colourAt(marker.share))
        }
    }

    Image {
        id: colorBar
        objectName: "colorBar"
        x: 24
        y: colourLabel.y + 36
        width: 185
        height: 24
        // The marker's tip runs from the left end to the last pixel but one.
        readonly property int travel: width - 2
        source: Look.skinDir + "lightControl/colorBar.png"
    }

    Row {
        x: 24
        y: colorBar.y + colorBar.height + 8
        spacing: 16
        ColourField { id: rField; label: "R"; fieldName: "rField"; onEdited: lightControl.fieldsEdited() }
        ColourField { id: gField; label: "G"; fieldName: "gField"; onEdited: lightControl.fieldsEdited() }
        ColourField { id: bField; label: "B"; fieldName: "bField"; onEdited: lightControl.fieldsEdited() }
    }

    // Covers the colour area while the mode takes no colours.
    Rectangle {
        objectName: "colourMask"
        y: rule.y + 1
        width: parent.width
        height: 101
        color: "#b0000000"
        visible: !LightRules.colourEditable(lightControl.mode)
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; hoverEnabled: true }
    }

    // A step label over a five-stop slider with its scale and the step as a percentage.
    component StepRow: Column {
        id: row
        property string label
        property int step
        property string sliderName
        property alias slider: slider
        signal stepEnded(int index)
        signal sliderPressed()
        x: 24
        spacing: 8
        Text {
            text: row.label
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
        }
        Item {
            x: 8
            width: 96 + 16 + 48
            height: 16
            SliderButton {
                id: slider
                objectName: row.sliderName
                name: row.label
                y: 2
                width: 96
                isScale: true
                segment: 4
                onBtnClick: row.sliderPressed()
                onValueChangeDelay: row.stepEnded(segmentValue)
            }
            Image {
                x: 0
                y: slider.y + slider.height + 5
                width: 96
                source: Look.skinDir + "lightControl/speedScale.png"
            }
            Rectangle {
                x: 96 + 16
                width: 48
                height: 16
                color: Look.colorBlue
                Text {
                    objectName: row.sliderName + "Label"
                    anchors.centerIn: parent
                    text: LightRules.stepLabel(row.step)
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontMinSize
                    color: Look.fontColor
                }
            }
        }
    }

    component ColourField: Row {
        id: field
        property string label
        property string fieldName
        property alias textValue: input.textValue
        signal edited()
        function closeFocus() { input.closeFocus() }
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: field.label
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
        }
        Rectangle {
            width: 36
            height: 18
            color: Look.colorGray0
            border.color: Look.colorGray1
            RectInput {
                id: input
                objectName: field.fieldName
                name: field.label
                anchors.fill: parent
                maxValue: 255
                textValue: "255"
                onEndInputSignal: field.edited()
            }
        }
    }
}
