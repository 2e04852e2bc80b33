// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.view
import io.github.ospra.ui

// The window's root: layout and navigation. It follows the view's signals (the pages come up, the
// window locks, the hooks' keys arrive); the pages read the device flags from here. A focus scope,
// so that the keyboard focus comes back to the window when the item holding it is hidden.
FocusScope {
    id: root
    objectName: "root"
    width: 1024
    height: 640
    // Hidden until the mouse is brought up, unless there is only the missing mouse to show.
    visible: UiCtl.deviceState !== "connected"
    focus: true

    property string language: "ChineseSimplified"
    property string url: "http://www.ospra.example/support"
    // What the mouse is and can do, as the last device check found it.
    property bool isColorful: UiView.deviceCaps.isColorful
    property bool isGun: UiView.deviceCaps.isGun
    property bool is55328: UiView.deviceCaps.is55328
    property bool isPownOn: false
    // The profile the mouse is on.
    readonly property int profileNo: profile.profiles.active
    property var mainLang: ["Editor", "Macro Editor", "Gun Editor", "Report Rate", "Config", "Reset",
                            "Reset factory setting", "Cancel", "OK", "System setting", "Save", "Help",
                            "Minimize", "Close", "Version %1"]
    // The band at the top that moves the window, under the logo and the title buttons.
    readonly property int titleBarHeight: 56
    // False until the first protect period has ended: the power-on logo shows instead of the window.
    property bool ready: false
    // The assignment dialog's texts in the current language; the key panel names its rows with them.
    property var assignTexts: Assignments.texts
    readonly property bool hasUnsaved: keyMatrix.isSave || dpiSetting.isSave || lightControl.isSave

    signal msg_KB(bool isDown, int usbCode)
    signal msg_MS(bool isDown, int code, int x, int y)

    Connections {
        target: UiView
        function onPagesWanted() {
            root.setProtectUI(1000)
            root.showPages()
        }
        // A scene loaded again after the window was hidden without one: no power-on lock.
        function onPagesRestored() {
            root.ready = true
            root.showPages()
        }
        function onBusyWanted(busyTime) { root.setProtectUI(busyTime) }
        function onLanguageChosen(code) {
            root.language = code
            root.loadTexts()
        }
        function onKeyboardInput(isDown, usbCode) { root.msg_KB(isDown, usbCode) }
        function onMouseInput(isDown, code, x, y) { root.msg_MS(isDown, code, x, y) }
    }

    // Brings the pages up from the stored settings, once per scene.
    function showPages() {
        visible = true
        if (!isPownOn) {
            var keyCount = UiView.deviceCaps.keyCount
            if (keyCount > 0) {
                mousePicture.keyCount = keyCount
                keyMatrix.keyCount = keyCount
            }
            language = String(UiView.getGlobalData(SettingsKeys.language))
            var storedUrl = UiView.getGlobalData(SettingsKeys.url)
            if (storedUrl !== undefined && String(storedUrl) !== "")
                url = String(storedUrl)

            loadTexts()

            reportRate.init()
            // The pages below show the chosen profile.
            profile.init()
            menuUp.profileBtn.closeMenu()

            keyMatrix.init(false, false)
            dpiSetting.init()
            lightControl.init()
            isPownOn = true
        }
    }

    // A page's language table; the pages built on demand take theirs when they are built.
    function table(type) { return UiView.getLangStrings(type, language) }

    // Every page keeps its built-in text where the language table has none.
    function loadTexts() {
        mainLang = TextTables.merged(mainLang, table("main"))
        keyMatrix.keyMatrixLang = TextTables.merged(keyMatrix.keyMatrixLang, table("keyMatrix"))
        assignTexts = TextTables.merged(Assignments.texts, table("keyAssigment"))
        dpiSetting.dpiSettingLang = TextTables.merged(dpiSetting.dpiSettingLang, table("dpiSetting"))
        lightControl.lightControlLang = TextTables.merged(lightControl.lightControlLang, table("lightControl"))
        profile.profileLang = TextTables.merged(profile.profileLang, table("profile"))
        keyCodeString.setNames(table("keyCode"))
        loadDialogTexts()
        UiView.useLanguage(language)
    }

    // The dialogs built so far; the others are built later and take theirs then.
    function loadDialogTexts() {
        var editor = macroEditorPage.item as MacroEditor
        if (editor)
            editor.macroEditorLang = TextTables.merged(editor.macroEditorLang, table("macroEditor"))
        var gun = gunControlPage.item as GunControl
        if (gun)
            gun.gunControlLang = TextTables.merged(gun.gunControlLang, table("gunControl"))
        var system = systemSettingPage.item as SystemSetting
        if (system)
            system.systemSettingLang = TextTables.merged(system.systemSettingLang, table("systemSetting"))
    }

    function setProtectUI(interval) {
        busyIndicator.setBusy(true)
        UiView.setEnabled(false)
        protectTimer.stop()
        if (interval > 0) {
            protectTimer.interval = interval
            protectTimer.start()
        } else {
            endProtect()
        }
    }

    function endProtect() {
        UiView.setEnabled(true)
        busyIndicator.setBusy(false)
        ready = true
    }

    function mainFocus() {
        reportRate.list.closeMenu()
        dpiSetting.dpiSegment.closeMenu()
        menuUp.profileBtn.closeMenu()
        helpMenu.visible = false
        lightControl.lightModel.closeMenu()
    }

    function controlUIEnable(isEnable) {
        busyIndicator.setBusy(!isEnable)
        UiView.setEnabled(isEnable)
    }

    function askMenuCmd(cmd) {
        helpMenu.visible = false
        if (cmd === 0)
            Qt.openUrlExternally(url)
    }

    // `dialog` is a page or the OnDemand that builds it. The dialog shows before the mask, so that
    // the key panel, losing the pointer to the mask, sees its dialog open and keeps its highlight.
    function openDialog(dialog, centred, focusFirst) {
        if (dialog.get)
            dialog = dialog.get()
        if (focusFirst)
            mainFocus()
        if (centred)
            dialog.centre()
        focusTrail.push(Window.activeFocusItem)
        dialog.visible = true
        mask.visible = true
        dialog.forceActiveFocus()
    }

    function closeDialog(dialog) {
        dialog.visible = false
        mask.visible = false
    }

    // Sends profile n; the title's drop-down shows the chosen one whichever way it ends.
    function changeProfile(n) { profile.profiles.switchTo(n) }

    Connections {
        target: profile.profiles
        function onActiveChanged() { menuUp.profileBtn.currentSelect = profile.profiles.activeRow }
    }

    // A panel whose changes did not reach the mouse keeps them unsaved, and Save stays red.
    function save() {
        mainFocus()
        if (hasUnsaved)
            UiView.save()
    }

    function resetToFactory() {
        resetBox.visible = false
        mask.visible = false
        profile.profiles.factoryReset()
    }

    Timer {
        id: protectTimer
        repeat: false
        onTriggered: root.endProtect()
    }

    KeyCodeString { id: keyCodeString }

    Binding { target: Look; property: "helpName"; value: root.mainLang[11] }
    Binding { target: Look; property: "minimizeName"; value: root.mainLang[12] }
    Binding { target: Look; property: "closeName"; value: root.mainLang[13] }
    Binding { target: Look; property: "resetName"; value: root.mainLang[5] }
    Binding { target: Look; property: "okName"; value: root.mainLang[8] }

    Environment {
        id: environment
        visible: root.ready || deviceStatePanel.visible
    }

    // A press on an empty area closes the drop-downs; the title bar also moves the window.
    MouseArea {
        anchors.fill: parent
        onPressed: root.mainFocus()
    }
    WindowDrag {
        objectName: "titleDrag"
        width: parent.width
        height: root.titleBarHeight
        onGrabbed: root.mainFocus()
    }

    Image {
        id: powerOnLogo
        objectName: "powerOnLogo"
        anchors.centerIn: parent
        // Shown once per start: the picture is let go when the window is ready.
        source: root.ready ? "" : Look.sourcePowerOn
        visible: !root.ready && !deviceStatePanel.visible
    }

    Mouse {
        id: mousePicture
        anchors.fill: parent
        enabled: root.pagesEnabled
        tagPrefix: String(keyMatrix.keyMatrixLang[0]).trim()
        visible: root.ready
        onBtnClick: root.mainFocus()
        onKeyChosen: function(index) {
            keyMatrix.selectKey = index
            root.openDialog(keyAssigmentPage, true, false)
            keyAssigmentPage.item.show(index)
        }
    }

    Column {
        id: leftColumn
        x: 24
        y: 88
        spacing: 8
        visible: root.ready
        // Out of the pointer's and the keyboard's reach under a dialog's mask or the state panel.
        enabled: root.pagesEnabled

        KeyMatrix {
            id: keyMatrix
            objectName: "keyMatrix"
            pictureItem: mousePicture
            dialogItem: keyAssigmentPage.item
            editorItem: macroEditorPage
            keyNamesItem: keyCodeString
            assignTexts: root.assignTexts
            onClickBtn: function(index) {
                selectKey = index
                mousePicture.selectKey = index
                root.openDialog(keyAssigmentPage, true, true)
                keyAssigmentPage.item.show(index)
            }
        }

        Rectangle {
            id: editorBox
            width: 232
            height: root.isGun ? 100 : 76
            color: Look.colorBlack

            Text {
                x: 8
                y: 12
                text: root.mainLang[0]
                font.family: Look.fontFamily
                font.pixelSize: Look.fontMiddleSize
                font.bold: true
                color: Look.fontColor
            }

            Column {
                x: 8
                y: 40
                spacing: 2
                MenuEntry {
                    objectName: "macroEditorEntry"
                    text: root.mainLang[1]
                    onClicked: root.openDialog(macroEditorPage, true, true)
                }
                Rectangle { width: 216; height: 1; color: Look.colorGray0; visible: root.isGun }
                MenuEntry {
                    objectName: "gunEditorEntry"
                    text: root.mainLang[2]
                    visible: root.isGun
                    onClicked: root.openDialog(gunControlPage, true, true)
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
            role: Accessible.Button
            width: 232
            normalColor: Look.colorBlack
            bold: true
            centred: true
            text: root.mainLang[9]
            onClicked: root.openDialog(systemSettingPage, true, false)
        }
    }

    Column {
        id: rightColumn
        x: 768
        y: 56
        spacing: 8
        visible: root.ready
        enabled: root.pagesEnabled

        DpiSetting {
            id: dpiSetting
            objectName: "dpiSetting"
            z: 1
            currentDPI: UiView.activeStage
            onSliderPressed: root.mainFocus()
        }
        LightControl {
            id: lightControl
            objectName: "lightControl"
            stages: dpiSetting.dpiCount
            isColorful: root.isColorful
            is55328: root.is55328
        }
    }

    Row {
        id: bottomBar
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 16
        visible: root.ready
        enabled: root.pagesEnabled

        TextButton {
            objectName: "configButton"
            width: fittingWidth
            text: root.mainLang[4]
            onClicked: root.openDialog(profile, true, true)
        }
        TextButton {
            objectName: "resetButton"
            width: fittingWidth
            text: root.mainLang[5]
            onClicked: root.openDialog(resetBox, true, true)
        }
        TextButton {
            objectName: "saveButton"
            width: fittingWidth
            text: root.mainLang[10]
            normalColor: root.hasUnsaved ? "#ff3030" : Look.colorBlue
            onClicked: root.save()
        }
    }

    Menu_Up {
        id: menuUp
        objectName: "menuUp"
        x: 920
        y: 16
        visible: root.ready || deviceStatePanel.visible
        // Above an open dialog's mask while the mouse is away, so the window can still be closed.
        z: deviceStatePanel.visible ? deviceStatePanel.z + 1 : 0
        enabled: root.underMaskEnabled || deviceStatePanel.visible
        profileBtn.visible: root.ready && !deviceStatePanel.visible
        profileBtn.mdItems: profile.profileDataModel0
        onBtnClicked: function(btnIndex) {
            if (btnIndex === 0)
                UiCtl.onMinimize()
            else if (btnIndex === 1)
                UiCtl.onClose()
            else
                root.toggleHelp()
        }
    }

    Connections {
        target: menuUp.profileBtn
        // A row's number names its stored settings, so the switch goes by number.
        function onValueChange(index) { root.changeProfile(profile.profileDataModel0.get(index).profileNo) }
    }

    // Under the title bar, its right edge on the right column's: it leaves the title buttons free and
    // grows to the left as far as its longest entry needs.
    Rectangle {
        id: helpMenu
        objectName: "helpMenu"
        x: rightColumn.x + rightColumn.width - width
        y: 50
        width: Math.max(200, helpUrl.textWidth + 2, helpVersion.textWidth + 2)
        height: helpEntries.height + 2
        color: Look.colorGray0
        border.width: 1
        border.color: Look.colorGray1
        visible: false
        z: deviceStatePanel.visible ? deviceStatePanel.z + 2 : 2

        Column {
            id: helpEntries
            x: 1
            y: 1
            MenuEntry {
                id: helpUrl
                objectName: "helpUrl"
                width: helpMenu.width - 2
                normalColor: Look.colorGray0
                text: root.url
                onClicked: root.askMenuCmd(0)
            }
            MenuEntry {
                id: helpVersion
                objectName: "helpVersion"
                width: helpMenu.width - 2
                normalColor: Look.colorGray0
                text: root.mainLang[14].arg(UiView.version)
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

        function dialogsFocus() {
            if (root.isOpen(macroEditorPage)) (macroEditorPage.item as MacroEditor).macroEditorFocus()
            if (profile.visible) profile.profileFocus()
            if (root.isOpen(gunControlPage)) (gunControlPage.item as GunControl).gunControlFocus()
            lightControl.lightControlFocus()
            if (root.isOpen(systemSettingPage)) (systemSettingPage.item as SystemSetting).systemSettingFocus()
        }

        MouseArea {
            anchors.fill: parent
            // Takes the hover as well, so that nothing under the mask lights up.
            hoverEnabled: true
            onPressed: mask.dialogsFocus()
        }
        WindowDrag {
            objectName: "maskTitleDrag"
            width: parent.width
            height: root.titleBarHeight
            onGrabbed: mask.dialogsFocus()
        }
    }

    function isOpen(page) { return page.item !== null && page.item.visible }

    // The dialogs below Profile are built the first time they open or something needs their logic;
    // each takes its language table and its stored state when it is built.
    OnDemand {
        id: keyAssigmentPage
        parentItem: root
        component: Component {
            KeyAssigment { objectName: "keyAssigment" }
        }
        onBuilt: function(page) {
            var dialog = page as KeyAssigment
            dialog.panelItem = keyMatrix
            dialog.pictureItem = mousePicture
            dialog.editorItem = macroEditorPage
            dialog.keyNamesItem = keyCodeString
            dialog.init()
            dialog.macroList.addData(MacroNames.rows(UiView.getNameList(0)))
        }
    }
    // The macro editor opens over the assignment dialog and takes the keyboard.
    Binding {
        target: keyAssigmentPage.item
        property: "enabled"
        value: !root.isOpen(macroEditorPage)
    }
    Binding {
        target: keyAssigmentPage.item
        property: "keyAssigmentLang"
        value: root.assignTexts
    }
    Binding {
        target: keyAssigmentPage.item
        property: "isGun"
        value: root.isGun
    }
    Connections {
        target: keyAssigmentPage.item as KeyAssigment
        function onVisibleChanged() {
            if (!keyAssigmentPage.item.visible) {
                mask.visible = root.isOpen(macroEditorPage)
                keyMatrix.selectKey = -1
                mousePicture.selectKey = -1
                root.returnFocus()
            }
        }
        function onEditorWanted() { root.openDialog(macroEditorPage, true, true) }
    }
    OnDemand {
        id: macroEditorPage
        parentItem: root
        component: Component {
            MacroEditor { objectName: "macroEditor" }
        }
        onBuilt: function(page) {
            var editor = page as MacroEditor
            editor.keyNames = keyCodeString
            root.loadDialogTexts()
            editor.init()
        }
        // The key panel uploads macros through the editor.
        function sendMacro(index, macroName) { get().sendMacro(index, macroName) }
    }
    // The assignment dialog opens the editor over itself.
    Binding {
        target: macroEditorPage.item
        property: "z"
        value: keyAssigmentPage.item ? keyAssigmentPage.item.z + 1 : 0
    }
    Binding {
        target: macroEditorPage.item
        property: "assignDialog"
        value: keyAssigmentPage.item
    }
    Connections {
        target: macroEditorPage.item as MacroEditor
        function onDeleteMacro(macroName) { keyMatrix.deleteMacro(macroName) }
        function onModifyMacroName(oldMacroName, newMacroName) { keyMatrix.showMacroName(newMacroName) }
        function onVisibleChanged() {
            if (!macroEditorPage.item.visible) {
                mask.visible = root.isOpen(keyAssigmentPage)
                root.returnFocus()
            }
        }
    }
    OnDemand {
        id: gunControlPage
        parentItem: root
        component: Component {
            GunControl { objectName: "gunControl" }
        }
        onBuilt: function(page) {
            var dialog = page as GunControl
            root.loadDialogTexts()
            dialog.init()
        }
    }
    Binding {
        target: gunControlPage.item
        property: "isGun"
        value: root.isGun
    }
    OnDemand {
        id: systemSettingPage
        parentItem: root
        component: Component {
            SystemSetting { objectName: "systemSetting" }
        }
        onBuilt: function(page) {
            var dialog = page as SystemSetting
            root.loadDialogTexts()
            dialog.init()
        }
    }
    Connections {
        target: systemSettingPage.item as SystemSetting
        function onInputStarted() { root.mainFocus() }
    }
    // A closed dialog hands the keyboard back.
    Connections {
        target: gunControlPage.item
        function onVisibleChanged() { root.dialogClosed(gunControlPage) }
    }
    Connections {
        target: systemSettingPage.item
        function onVisibleChanged() { root.dialogClosed(systemSettingPage) }
    }
    function dialogClosed(page) {
        if (!page.item.visible) {
            mask.visible = false
            root.returnFocus()
        }
    }

    Profile {
        id: profile
        objectName: "profile"
        onVisibleChanged: {
            if (!visible) {
                mask.visible = false
                menuUp.profileBtn.closeMenu()
                root.returnFocus()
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
        onVisibleChanged: if (!visible) root.returnFocus()
    }

    // Beside Config, Reset and Save, where it covers no control.
    FailureBar {
        objectName: "failureBar"
        x: 12
        y: parent.height - height - 6
        width: 752
        // Over the state panel too: a failure may come as the mouse goes.
        z: 310
    }

    DeviceStatePanel {
        id: deviceStatePanel
        objectName: "deviceStatePanel"
        // Inside the frame's outline and cut corners.
        x: 12
        y: root.titleBarHeight
        width: parent.width - 2 * x
        height: parent.height - y - x
        // Over every dialog: none of them can reach the mouse now.
        z: 300
        deviceState: UiCtl.deviceState
        texts: UiCtl.windowTexts
    }

    // Which step of how many the mouse is taking, while an operation runs.
    Text {
        objectName: "linkProgress"
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        visible: UiView.link.busy && UiView.link.steps > 0
        text: UiView.link.step + " / " + UiView.link.steps + "  " + UiView.link.stepName
        font.family: Look.fontFamily
        font.pixelSize: Look.fontMiddleSize
        color: Look.fontColor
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
            if (root.skipToRelease) {
                root.skipToRelease = isDown
                return
            }
            if (!isDown && usbCode === root.heldKey)
                root.heldKey = 0
            var wasCapturing = root.capturing
            var editor = macroEditorPage.item as MacroEditor
            if (editor && editor.isInputting && editor.macroNumber_lv.currentIndex >= 0)
                editor.detectKeyboard(isDown, usbCode)
            if (editor && editor.isInsertting && editor.macroNumber_lv.currentIndex >= 0)
                editor.detectInput(isDown, usbCode)
            var dialog = keyAssigmentPage.item as KeyAssigment
            if (dialog && dialog.isFireInput)
                dialog.detectKeyboard(isDown, usbCode, 0)
            if (dialog && dialog.isComboInput)
                dialog.detectKeyboard(isDown, usbCode, 1)
            if (wasCapturing && isDown && !root.capturing)
                root.heldKey = usbCode
        }
    }

    // Keyboard. Esc puts the failure bar away, else closes the topmost pop-up or dialog; a closed
    // dialog gives the focus back to what had it before. While a capture box or the macro recorder listens to the input hooks, every key
    // is theirs: the window's own key handling rests, and a capture started with Space or Enter does
    // not hear the rest of that key.
    Keys.onEscapePressed: closeTopmost()

    // Items under the mask take neither the pointer nor the keyboard.
    readonly property bool underMaskEnabled: !mask.visible
    // The pages take no change while the mouse takes one or is away; the title bar still moves,
    // minimises and closes the window.
    readonly property bool pagesEnabled: underMaskEnabled && !deviceStatePanel.visible && !UiView.link.busy
    property var focusTrail: []
    property Item focusBeforeCapture: null
    // The input hooks' key that ended a capture and is still held: its key events belong to the capture.
    property int heldKey: 0
    // A capture started from the keyboard skips the hooks' events up to that key's release.
    property bool skipToRelease: false
    readonly property bool capturing: capturesKeys(macroEditorPage.item, keyAssigmentPage.item) || heldKey !== 0

    function capturesKeys(editor, dialog) {
        return (editor !== null && (editor.isInputting || editor.isInsertting))
               || (dialog !== null && (dialog.isFireInput || dialog.isComboInput))
    }

    function closeTopmost() {
        // The failure bar lies over everything.
        if (UiView.failure !== "") {
            UiView.dismissFailure()
            return
        }
        // The macro editor opens over the assignment dialog.
        var dialogs = [macroEditorPage.item, keyAssigmentPage.item, gunControlPage.item, systemSettingPage.item,
                       profile, resetBox]
        for (var i = 0; i < dialogs.length; ++i) {
            if (dialogs[i] !== null && dialogs[i].visible) {
                dialogs[i].dismiss()
                return
            }
        }
        mainFocus()
    }

    function focusOr(item) {
        if (item && item.visible && item.enabled)
            item.forceActiveFocus()
        else
            root.forceActiveFocus()
    }

    function returnFocus() {
        focusReturn.target = focusTrail.pop()
        focusReturn.restart()
    }

    function toggleHelp() {
        helpMenu.visible = !helpMenu.visible
        if (helpMenu.visible && Look.activatingByKey)
            helpUrl.forceActiveFocus()
    }

    onCapturingChanged: {
        if (capturing) {
            skipToRelease = Look.activatingByKey
            focusBeforeCapture = Window.activeFocusItem
            captureSink.forceActiveFocus()
        } else {
            skipToRelease = false
            focusOr(focusBeforeCapture)
        }
    }

    // The page under a closing dialog takes input again only once every binding has seen it close.
    Timer {
        id: focusReturn
        property Item target: null
        interval: 0
        onTriggered: root.focusOr(target)
    }

    Item {
        id: captureSink
        objectName: "captureSink"
        Keys.onPressed: function(event) { event.accepted = true }
        Keys.onReleased: function(event) {
            event.accepted = true
            if (!event.isAutoRepeat)
                root.heldKey = 0
        }
    }
}
