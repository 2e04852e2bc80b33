import QtQuick
import Ospra.Backend
import "./basic"
import "./common"
import "./Z9"

// The window's root. The backend calls initUI, run, setProtectUI, setCurrentDPI, detectKeyboard and
// detectMouse by name; the pages read the look and the device flags from here.
Look {
    id: root
    objectName: "root"
    width: 1024
    height: 640
    visible: false

    property string language: "ChineseSimplified"
    property string url: "http://www.ospra.example/support"
    property bool isColorful: false
    property bool isGun: true
    property string icType: "553"
    property bool is55328: false
    property bool isPownOn: false
    property int profileNo: 0
    property var mainLang: ["Editor", "Macro Editor", "Gun Editor", "Report Rate", "Config", "Reset",
                            "Reset factory setting", "Cancel", "OK", "System setting", "Save", "", "", "",
                            ""]
    // False until the first protect period has ended: the power-on logo shows instead of the window.
    property bool ready: false
    readonly property bool hasUnsaved: keyMatrix.isSave || dpiSetting.isSave || lightControl.isSave

    signal msg_KB(bool isDown, int usbCode)
    signal msg_MS(bool isDown, int code, int x, int y)

    // Settings files hold flags as text.
    function flag(value) { return value === true || String(value) === "true" || Number(value) === 1 }

    function initUI() {
        setProtectUI(1000)
        visible = true
        if (!isPownOn) {
            isColorful = flag(ui_View.getGlobalData("mouse/isColorful"))
            icType = String(ui_View.getGlobalData("mouse/icType"))
            is55328 = flag(ui_View.getGlobalData("mouse/is55328"))
            isGun = flag(ui_View.getGlobalData("mouse/isGun"))
            var keyCount = parseInt(ui_View.getGlobalData("mouse/keyCount"), 10)
            if (keyCount > 0) {
                mousePicture.keyCount = keyCount
                keyMatrix.keyCount = keyCount
            }
            language = String(ui_View.getGlobalData("common/language"))
            var storedUrl = ui_View.getGlobalData("common/url")
            if (storedUrl !== undefined && String(storedUrl) !== "")
                url = String(storedUrl)

            if (icType === "560" && ui_View.mouseReadCurrentProfile() !== 1)
                hid.hid560_02H_SetCurrentProfile(1)

            loadTexts()

            reportRate.init(false)
            profile.init()
            profileNo = parseInt(ui_View.getGlobalData("mouse/profileNo"), 10) || 0
            profile.profileNo = profileNo
            menuUp.profileBtn.currentSelect = profileNo
            menuUp.profileBtn.closeMenu()
            ui_View.setCurrentProfile(profileNo)

            macroEditor.init()
            gunControl.init()
            keyAssigment.init()
            keyMatrix.init(false, false)
            dpiSetting.init(false, false)
            lightControl.init(false, false)
            systemSetting.init(false, false)
            isPownOn = true
        }
        dpiSetting.currentDPI = ui_View.mouseGetCurrentDPI() - 1
    }

    // Every page keeps its built-in text where the language table has none.
    function loadTexts() {
        function table(type) { return ui_View.getLangStrings(type, language) }
        mainLang = TextTables.merged(mainLang, table("main"))
        keyMatrix.keyMatrixLang = TextTables.merged(keyMatrix.keyMatrixLang, table("keyMatrix"))
        keyAssigment.keyAssigmentLang = TextTables.merged(keyAssigment.keyAssigmentLang, table("keyAssigment"))
        dpiSetting.dpiSettingLang = TextTables.merged(dpiSetting.dpiSettingLang, table("dpiSetting"))
        lightControl.lightControlLang = TextTables.merged(lightControl.lightControlLang, table("lightControl"))
        macroEditor.macroEditorLang = TextTables.merged(macroEditor.macroEditorLang, table("macroEditor"))
        systemSetting.systemSettingLang = TextTables.merged(systemSetting.systemSettingLang, table("systemSetting"))
        gunControl.gunControlLang = TextTables.merged(gunControl.gunControlLang, table("gunControl"))
        profile.profileLang = TextTables.merged(profile.profileLang, table("profile"))
        keyCodeString.setNames(table("keyCode"))
        table("other")
    }

    function run() { }

    function setProtectUI(interval) {
        busyIndicator.setBusy(true)
        ui_View.setEnabled(false)
        protectTimer.stop()
        if (interval > 0) {
            protectTimer.interval = interval
            protectTimer.start()
        } else {
            endProtect()
        }
    }

    function endProtect() {
        ui_View.setEnabled(true)
        busyIndicator.setBusy(false)
        ready = true
    }

    function setCurrentDPI(dpiValue) {
        if (dpiValue !== 0)
            dpiSetting.currentDPI = dpiValue - 1
    }

    function detectKeyboard(isDown, usbCode) { msg_KB(isDown, usbCode) }
    function detectMouse(isDown, code, x, y) { msg_MS(isDown, code, x, y) }

    function mainFocus() {
        reportRate.list.closeMenu()
        dpiSetting.dpiSegment.closeMenu()
        menuUp.profileBtn.closeMenu()
        helpMenu.visible = false
        lightControl.lightModel.closeMenu()
    }

    function controlUIEnable(isEnable) {
        busyIndicator.setBusy(!isEnable)
        ui_View.setEnabled(isEnable)
    }

    function askMenuCmd(cmd) {
        helpMenu.visible = false
        if (cmd === 0)
            Qt.openUrlExternally(url)
    }

    function openDialog(dialog, centred, focusFirst) {
        if (focusFirst)
            mainFocus()
        if (centred)
            dialog.centre()
        mask.visible = true
        dialog.visible = true
    }

    function closeDialog(dialog) {
        dialog.visible = false
        mask.visible = false
    }

    // Runs a sequence with the UI locked; the lock ends even when a step fails.
    function locked(steps) {
        controlUIEnable(false)
        try {
            steps()
        } finally {
            controlUIEnable(true)
        }
    }

    // Re-reads the now current profile on every panel and sends it to the mouse.
    function sendProfile() {
        keyMatrix.init(true, false)
        reportRate.init(true)
        dpiSetting.init(true, false)
        lightControl.init(true, false)
        systemSetting.init(true, false)
        if (isGun) {
            ui_View.mouseSwitchKeyMatrix(1)
            ui_View.mouseResetKeyMatrix()
        }
    }

    function changeProfile(n) {
        if (n === profileNo)
            return
        locked(function() {
            profileNo = n
            profile.profileNo = n
            ui_View.setGlobalData("mouse/profileNo", n)
            ui_View.setCurrentProfile(n)
            sendProfile()
        })
    }

    function save() {
        mainFocus()
        if (!hasUnsaved)
            return
        locked(function() {
            if (keyMatrix.isSave) {
                keyMatrix.isSave = false
                keyMatrix.modKeys.saveData()
            }
            if (dpiSetting.isSave) {
                dpiSetting.isSave = false
                dpiSetting.saveData(true)
            }
            if (lightControl.isSave) {
                lightControl.isSave = false
                lightControl.saveData(true, 0)
            }
        })
    }

    function resetToFactory() {
        resetBox.visible = false
        mask.visible = false
        locked(function() {
            keyMatrix.isSave = false
            dpiSetting.isSave = false
            lightControl.isSave = false
            ui_View.resetProfile(profileNo)
            sendProfile()
            ui_View.mouseSetCurrentDPI(2)
            dpiSetting.currentDPI = 1
            gunControl.resetData()
        })
    }

    Timer {
        id: protectTimer
        repeat: false
        onTriggered: root.endProtect()
    }

    KeyCodeString { id: keyCodeString }

    Environment {
        id: environment
        visible: root.ready
    }

    // A press on an empty area closes the drop-downs and drags the window.
    WindowDrag {
        anchors.fill: parent
        onGrabbed: root.mainFocus()
    }

    Image {
        id: powerOnLogo
        objectName: "powerOnLogo"
        anchors.centerIn: parent
        source: sourcePowerOn
        visible: !root.ready
    }

    Mouse {
        id: mousePicture
        anchors.fill: parent
        visible: root.ready
        onBtnClick: root.mainFocus()
        onKeyChosen: function(index) {
            keyMatrix.selectKey = index
            root.openDialog(keyAssigment, true, false)
            keyAssigment.show(index)
        }
    }

    Column {
        id: leftColumn
        x: 24
        y: 88
        spacing: 8
        visible: root.ready

        KeyMatrix {
            id: keyMatrix
            objectName: "keyMatrix"
            pictureItem: mousePicture
            dialogItem: keyAssigment
            editorItem: macroEditor
            onClickBtn: function(index) {
                selectKey = index
                mousePicture.selectKey = index
                root.openDialog(keyAssigment, true, true)
                keyAssigment.show(index)
            }
        }

        Rectangle {
            id: editorBox
            width: 232
            height: root.isGun ? 100 : 76
            color: colorBlack

            Text {
                x: 8
                y: 12
                text: root.mainLang[0]
                font.family: fontFamily
                font.pixelSize: fontMiddleSize
                font.bold: true
                color: fontColor
            }

            Column {
                x: 8
                y: 40
                spacing: 2
                MenuEntry {
                    objectName: "macroEditorEntry"
                    text: root.mainLang[1]
                    onClicked: root.openDialog(macroEditor, true, true)
                }
                Rectangle { width: 216; height: 1; color: colorGray0; visible: root.isGun }
                MenuEntry {
                    objectName: "gunEditorEntry"
                    text: root.mainLang[2]
                    visible: root.isGun
                    onClicked: root.openDialog(gunControl, true, true)
                }
            }
        }

        ReportRateBox {
            id: reportRate
            objectName: "reportRate"
            label: root.mainLang[3]
            z: 1
            onFieldPressed: root.mainFocus()
        }

        MenuEntry {
            objectName: "systemSettingBar"
            width: 232
            normalColor: colorBlack
            bold: true
            centred: true
            text: root.mainLang[9]
            onClicked: root.openDialog(systemSetting, true, false)
        }
    }

    Column {
        id: rightColumn
        x: 768
        y: 56
        spacing: 8
        visible: root.ready

        DpiSetting { id: dpiSetting; objectName: "dpiSetting"; z: 1 }
        LightControl { id: lightControl; objectName: "lightControl" }
    }

    Row {
        id: bottomBar
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 16
        visible: root.ready

        TextButton {
            objectName: "configButton"
            text: root.mainLang[4]
            onClicked: root.openDialog(profile, true, true)
        }
        TextButton {
            objectName: "resetButton"
            text: root.mainLang[5]
            onClicked: {
                root.mainFocus()
                resetBox.centre()
                mask.visible = true
                resetBox.visible = true
            }
        }
        TextButton {
            objectName: "saveButton"
            text: root.mainLang[10]
            normalColor: root.hasUnsaved ? "#ff3030" : colorBlue
            onClicked: root.save()
        }
    }

    Menu_Up {
        id: menuUp
        objectName: "menuUp"
        x: 920
        y: 16
        visible: root.ready
        profileBtn.mdItems: profile.profileDataModel0
        onBtnClicked: function(btnIndex) {
            if (btnIndex === 0)
                ui_Ctl.onMinimize()
            else if (btnIndex === 1)
                ui_Ctl.onClose()
            else
                helpMenu.visible = !helpMenu.visible
        }
    }

    Connections {
        target: menuUp.profileBtn
        // A row's number names its stored settings, so the switch goes by number.
        function onValueChange(index) { profile.changeProfile(profile.profileDataModel0.get(index).profileNo) }
    }

    Connections {
        target: profile
        function onChangeProfile(tmpProfileNo) { root.changeProfile(tmpProfileNo) }
    }

    Rectangle {
        id: helpMenu
        objectName: "helpMenu"
        x: root.width - 300
        y: 30
        width: 200
        height: helpEntries.height + 2
        color: colorGray0
        border.width: 1
        border.color: colorGray1
        visible: false
        z: 2

        Column {
            id: helpEntries
            x: 1
            y: 1
            MenuEntry {
                objectName: "helpUrl"
                width: 198
                normalColor: colorGray0
                text: root.url
                onClicked: root.askMenuCmd(0)
            }
            MenuEntry {
                objectName: "helpVersion"
                width: 198
                normalColor: colorGray0
                text: "verison:1.0"
                onClicked: root.askMenuCmd(1)
            }
        }
    }

    Rectangle {
        id: mask
        objectName: "mask"
        anchors.fill: parent
        color: "#90000000"
        visible: false

        WindowDrag {
            anchors.fill: parent
            // Takes the hover as well, so that nothing under the mask lights up.
            hoverEnabled: true
            onGrabbed: {
                if (macroEditor.visible) macroEditor.macroEditorFocus()
                if (profile.visible) profile.profileFocus()
                if (gunControl.visible) gunControl.gunControlFocus()
                lightControl.lightControlFocus()
                if (systemSetting.visible) systemSetting.systemSettingFocus()
            }
        }
    }

    KeyAssigment {
        id: keyAssigment
        objectName: "keyAssigment"
        panelItem: keyMatrix
        pictureItem: mousePicture
        editorItem: macroEditor
        keyNamesItem: keyCodeString
        onVisibleChanged: {
            if (!visible) {
                mask.visible = macroEditor.visible
                keyMatrix.selectKey = -1
                mousePicture.selectKey = -1
            }
        }
    }
    MacroEditor {
        id: macroEditor
        objectName: "macroEditor"
        keyNames: keyCodeString
        assignDialog: keyAssigment
        onDeleteMacro: function(macroName) { keyMatrix.deleteMacro(macroName) }
        onModifyMacroName: function(oldMacroName, newMacroName) { keyMatrix.modifyMacroName(oldMacroName, newMacroName) }
        onModifyMacroData: function(macroName) { keyMatrix.modifyMacroData(macroName) }
        onVisibleChanged: if (!visible) mask.visible = keyAssigment.visible
    }
    GunControl {
        id: gunControl
        objectName: "gunControl"
        panelItem: keyMatrix
        onVisibleChanged: if (!visible) mask.visible = false
    }
    SystemSetting {
        id: systemSetting
        objectName: "systemSetting"
        onVisibleChanged: if (!visible) mask.visible = false
    }
    Profile {
        id: profile
        objectName: "profile"
        onVisibleChanged: {
            if (!visible) {
                mask.visible = false
                menuUp.profileBtn.closeMenu()
            }
        }
    }

    ResetBox {
        id: resetBox
        objectName: "resetBox"
        title: root.mainLang[5]
        message: root.mainLang[6]
        cancelText: root.mainLang[7]
        okText: root.mainLang[8]
        onCancelled: root.closeDialog(resetBox)
        onAccepted: root.resetToFactory()
    }

    BusyIndicator {
        id: busyIndicator
        objectName: "busyIndicator"
        anchors.centerIn: parent
        // Under the power-on logo rather than across its lettering.
        anchors.verticalCenterOffset: root.ready ? 0 : (powerOnLogo.height + height) / 2 + 12
        z: 10
    }

    Connections {
        target: root
        function onMsg_KB(isDown, usbCode) {
            if (macroEditor.isInputting && macroEditor.macroNumber_lv.currentIndex >= 0)
                macroEditor.detectKeyboard(isDown, usbCode)
            if (macroEditor.isInsertting && macroEditor.macroNumber_lv.currentIndex >= 0)
                macroEditor.detectInput(isDown, usbCode)
            if (keyAssigment.isFireInput)
                keyAssigment.detectKeyboard(isDown, usbCode, 0)
            if (keyAssigment.isComboInput)
                keyAssigment.detectKeyboard(isDown, usbCode, 1)
        }
    }
}
