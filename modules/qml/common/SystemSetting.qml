// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.view
import io.github.ospra.ui

// Pointer speed, double-click speed and wheel scrolling of the desktop, kept per profile and applied
// the moment they change; nothing waits for the main window's Save.
Dialog {
    id: systemSetting
    property var systemSettingLang: ["System Setting", "Mouse Speed", "Double Click Speed", "Slow",
                                     "Fast", "Scroll Speed", "Number of Rows", "Scroll one Screen",
                                     "Start with the desktop", "Language"]
    readonly property alias mouseRate: system.pointerSpeed
    readonly property alias doubleRate: system.doubleClickSpeed
    readonly property alias oneScreen: system.oneScreen
    // Not per profile: whether the desktop starts the program (in the tray) at login.
    readonly property alias startWithDesktop: system.startWithDesktop
    // Typing into a field began: open menus elsewhere close.
    signal inputStarted()

    // Shows what the profile stores.
    function init() { system.revert() }

    // The sliders and the field follow the stored values; a dragged slider stands where it was let go.
    function showValues() {
        mouseBlock.slider.setValue(system.pointerSpeed)
        doubleBlock.slider.setValue(system.doubleClickSpeed)
        if (!system.oneScreen)
            linesField.textValue = String(system.lines)
    }

    SystemArea {
        id: system
        onValuesReplaced: systemSetting.showValues()
        onStartWithDesktopChanged: autoStartBox.isSelect = system.startWithDesktop
        onLanguagesChanged: languageList.show(system.languageNames, system.languageRow)
    }

    function systemSettingFocus() {
        linesField.closeFocus()
        languageList.closeMenu()
    }

    function chooseScroll(screen) { system.setScroll(screen, linesField.textValue) }

    width: 416
    height: 410
    title: systemSetting.systemSettingLang[0]
    onPressed: systemSettingFocus()
    onCloseClicked: {
        systemSettingFocus()
        visible = false
    }

    TitleButton {
        objectName: "systemReset"
        parent: systemSetting
        x: systemSetting.width - 16 - 20 - 8 - width
        y: 10
        normal: Look.sourceBack
        hovered: Look.sourceBackH
        name: Look.resetName
        onClicked: {
            systemSetting.systemSettingFocus()
            system.takeFactoryValues()
        }
    }

    Column {
        x: 16
        y: 16
        spacing: 0

        // Above the rest, so that its list opens over the page rather than past the window.
        Row {
            z: 1
            spacing: 16
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: systemSetting.systemSettingLang[9]
                font.family: Look.fontFamily
                font.pixelSize: Look.fontNormalSize
                color: Look.fontColor
            }
            // Every language with a file, by its own name; a choice applies at once.
            DropDownList {
                id: languageList
                objectName: "languageList"
                width: 160
                count: mdItems.count
                currentSelect: -1
                function show(names, row) {
                    mdItems.clear()
                    for (var i = 0; i < names.length; ++i)
                        mdItems.append({ textValue: names[i] })
                    currentSelect = row
                }
                onBtnClick: systemSetting.inputStarted()
                onValueChange: function(index) {
                    if (!system.chooseLanguage(index))
                        currentSelect = system.languageRow
                }
            }
        }
        Item { width: 1; height: 12 }
        Rectangle { width: 384; height: 1; color: Look.colorBlack }
        Item { width: 1; height: 12 }
        SpeedBlock {
            id: mouseBlock
            label: systemSetting.systemSettingLang[1]
            sliderName: "mouseSpeedSlider"
            slowText: systemSetting.systemSettingLang[3]
            fastText: systemSetting.systemSettingLang[4]
            onSliderPressed: systemSetting.systemSettingFocus()
            onEnded: function(x) { system.setPointerSpeed(x) }
        }
        SpeedBlock {
            id: doubleBlock
            label: systemSetting.systemSettingLang[2]
            sliderName: "doubleClickSlider"
            slowText: systemSetting.systemSettingLang[3]
            fastText: systemSetting.systemSettingLang[4]
            onSliderPressed: systemSetting.systemSettingFocus()
            onEnded: function(x) { system.setDoubleClickSpeed(x) }
        }

        Text {
            text: systemSetting.systemSettingLang[5]
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
        }
        Item { width: 1; height: 10 }
        Row {
            x: 8
            spacing: 16
            RadioButton {
                objectName: "rowsRadio"
                anchors.verticalCenter: parent.verticalCenter
                textValue: systemSetting.systemSettingLang[6]
                isSelect: !systemSetting.oneScreen
                onBtnClick: systemSetting.chooseScroll(false)
            }
            Rectangle {
                width: 32
                height: 16
                color: Look.colorGray0
                border.color: Look.colorGray1
                RectInput {
                    id: linesField
                    objectName: "linesField"
                    name: systemSetting.systemSettingLang[6]
                    anchors.fill: parent
                    minValue: 1
                    maxValue: 100
                    textValue: "1"
                    txtInput.maximumLength: 3
                    onInputSignal: systemSetting.inputStarted()
                    onEndInputSignal: {
                        textValue = String(PointerSteps.linesOf(textValue))
                        system.setScroll(systemSetting.oneScreen, textValue)
                    }
                }
            }
        }
        Item { width: 1; height: 8 }
        RadioButton {
            objectName: "screenRadio"
            x: 8
            textValue: systemSetting.systemSettingLang[7]
            isSelect: systemSetting.oneScreen
            onBtnClick: systemSetting.chooseScroll(true)
        }
        Item { width: 1; height: 12 }
        Rectangle { width: 384; height: 1; color: Look.colorBlack }
        Item { width: 1; height: 12 }
        CheckBox {
            id: autoStartBox
            objectName: "autoStartBox"
            textValue: systemSetting.systemSettingLang[8]
            onBtnClick: {
                systemSetting.systemSettingFocus()
                system.setStartWithDesktop(!isSelect)
            }
            // The box shows what was stored: a choice the desktop did not take springs back.
            onIsSelectChanged: {
                if (isSelect !== systemSetting.startWithDesktop)
                    isSelect = systemSetting.startWithDesktop
            }
        }
    }

    // A labelled slider with "Slow" and "Fast" under its ends and a rule below.
    component SpeedBlock: Column {
        id: block
        property string label
        property string sliderName
        property alias slider: slider
        property string slowText
        property string fastText
        signal ended(int x)
        signal sliderPressed()
        Text {
            text: block.label
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
        }
        Item { width: 1; height: 12 }
        SliderButton {
            id: slider
            objectName: block.sliderName
            name: block.label
            width: 352
            onBtnClick: block.sliderPressed()
            onValueChangeDelay: function(x) { block.ended(x) }
        }
        Item {
            width: 352
            height: 8 + slow.height
            Text {
                id: slow
                y: 8
                text: block.slowText
                font.family: Look.fontFamily
                font.pixelSize: Look.fontMinSize
                color: Look.colorGray2
            }
            Text {
                y: 8
                anchors.right: parent.right
                text: block.fastText
                font.family: Look.fontFamily
                font.pixelSize: Look.fontMinSize
                color: Look.colorGray2
            }
        }
        Item { width: 1; height: 12 }
        Rectangle { width: 384; height: 1; color: Look.colorBlack }
        Item { width: 1; height: 12 }
    }
}
