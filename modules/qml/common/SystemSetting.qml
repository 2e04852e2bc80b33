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
                                     "Start with the desktop"]
    property int mouseRate: 3
    property int doubleRate: 3
    property bool oneScreen: false
    // Not per profile: whether the desktop starts the program (in the tray) at login.
    property bool startWithDesktop: false
    // Typing into a field began: open menus elsewhere close.
    signal inputStarted()

    function init(isSendData, isRecovery) {
        mouseRate = area.value(SettingsKeys.mouseRate, isRecovery)
        doubleRate = area.value(SettingsKeys.doubleRate, isRecovery)
        mouseBlock.slider.setValue(mouseRate)
        doubleBlock.slider.setValue(doubleRate)
        var scroll = Number(area.value(SettingsKeys.scrollRate, isRecovery))
        oneScreen = PointerSteps.isOneScreen(scroll)
        if (!oneScreen)
            linesField.textValue = String(PointerSteps.linesOf(String(scroll)))
        startWithDesktop = Number(UiView.getGlobalData(SettingsKeys.autoStart)) === 1
        autoStartBox.isSelect = startWithDesktop
        if (isSendData)
            saveData()
    }

    // The changed settings go to the desktop and are stored.
    function saveData() {
        area.save({ [SettingsKeys.mouseRate]: mouseRate, [SettingsKeys.doubleRate]: doubleRate,
                    [SettingsKeys.scrollRate]: PointerSteps.scrollValue(oneScreen, linesField.textValue) })
    }

    // What another program stores shows; the page keeps nothing unsaved.
    ProfileArea {
        id: area
        kind: ProfileArea.System
        onReloadWanted: systemSetting.init(false, false)
    }

    function systemSettingFocus() { linesField.closeFocus() }

    function chooseScroll(screen) {
        oneScreen = screen
        saveData()
    }

    width: 416
    height: 361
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
            systemSetting.init(true, true)
        }
    }

    Column {
        x: 16
        y: 16
        spacing: 0

        SpeedBlock {
            id: mouseBlock
            label: systemSetting.systemSettingLang[1]
            sliderName: "mouseSpeedSlider"
            slowText: systemSetting.systemSettingLang[3]
            fastText: systemSetting.systemSettingLang[4]
            onSliderPressed: systemSetting.systemSettingFocus()
            onEnded: function(x) {
                systemSetting.mouseRate = x
                systemSetting.saveData()
            }
        }
        SpeedBlock {
            id: doubleBlock
            label: systemSetting.systemSettingLang[2]
            sliderName: "doubleClickSlider"
            slowText: systemSetting.systemSettingLang[3]
            fastText: systemSetting.systemSettingLang[4]
            onSliderPressed: systemSetting.systemSettingFocus()
            onEnded: function(x) {
                systemSetting.doubleRate = x
                systemSetting.saveData()
            }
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
                        systemSetting.saveData()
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
                if (UiView.setStartWithDesktop(!isSelect))
                    systemSetting.startWithDesktop = !isSelect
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
