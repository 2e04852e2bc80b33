// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.ui

// The assignment dialog: edits one button's function. A choice only changes the pending entry;
// closing the dialog applies it.
Rectangle {
    id: dialog
    property var keyAssigmentLang: Assignments.texts
    // Collaborators, set by the main window: the key panel, the mouse picture, the macro editor and
    // the key-name table.
    property KeyMatrix panelItem: null
    property Item pictureItem: null
    property var editorItem: null
    property KeyCodeString keyNamesItem: null
    property alias macroList: macroDrop
    // The mouse has the recoil slots.
    property bool isGun: true
    property int selectKey: -1

    property int keyCode0: 0
    property int keyCode1: 0
    property int keyCode2: 0
    property int keyCode3: 0
    property string keyString: ""
    property bool isFireInput: false
    property bool isComboInput: false
    // What the capture boxes show when they are not waiting.
    property string fireShown: ""
    property string comboShown: ""

    readonly property int position: selectKey
    readonly property var lang: keyAssigmentLang

    width: 416
    height: 404
    color: Look.colorGray0
    visible: false
    z: 200
    Accessible.role: Accessible.Dialog
    Accessible.name: titleText.text

    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: if (focusedItem !== null) showFocused(focusedItem)

    function pending() { return [keyCode0, keyCode1, keyCode2, keyCode3] }

    function setPending(code, text) {
        keyCode0 = code[0]
        keyCode1 = code[1]
        keyCode2 = code[2]
        keyCode3 = code[3]
        keyString = text
        showPending()
    }

    // The section that holds the pending function shows it chosen; every other section shows no
    // choice, so the dialog never looks as if two functions were chosen.
    function showPending() {
        var code = pending()
        for (var group of [mouseRadios, dpiRadios, gunRadios, mediaGrid, windowsGrid, shortcutGrid])
            group.show(code)
        var isMacro = keyCode0 === Assignments.macroCode
        macroDrop.currentSelect = isMacro ? macroDrop.rowOf(keyString) : -1
        macroModes.choose(isMacro ? keyCode1 : 0)
        var isFire = keyCode0 === 1
        fireShown = isFire ? keyName(keyCode1) : ""
        if (isFire) {
            rateSlider.sliderControl.setValue(keyCode2 - 1)
            rateSlider.textValue = Assignments.rateText(keyCode2 - 1)
            timesInput.textValue = String(keyCode3)
            endless.isSelect = keyCode3 === 0
        }
        comboShown = keyCode0 === 2 ? keyString : ""
    }

    function keyCodeToString(c0, c1, c2, c3) { return panelItem.labelOf([c0, c1, c2, c3]) }

    function keyName(usage) { return keyNamesItem ? keyNamesItem.keycodeTostr(usage) : "" }

    function init() {
        macroDrop.closeMenu()
    }

    function centre() {
        x = Math.round((parent.width - width) / 2)
        y = Math.round((parent.height - height) / 2)
    }

    function show(index) {
        selectKey = index
        visible = true
        x = Math.round((parent.width - width) / 2)
        var e = panelItem.modKeys.get(index)
        setPending([e.keyCode0, e.keyCode1, e.keyCode2, e.keyCode3], e.keyText)
    }

    function closeDialog() {
        var p = position
        visible = false
        if (p >= 0 && !Assignments.sameCode(pending(), panelItem.modKeys.code(p))) {
            panelItem.modKeys.items.set(p, panelItem.modKeys.row(pending(), keyString))
            panelItem.isSave = true
            if (keyCode0 === Assignments.macroCode)
                panelItem.sendMacro(keyCode2, keyString)
        }
        isFireInput = false
        endCombo()
        selectKey = -1
        if (pictureItem)
            pictureItem.selectKey = -1
        keyAssigmentFocus()
    }

    // Esc: an open drop-down closes first, else the dialog.
    function dismiss() {
        if (rateSlider.isDrop || mediaGrid.isDrop || windowsGrid.isDrop || shortcutGrid.isDrop || macroDrop.isDrop)
            keyAssigmentFocus()
        else
            closeDialog()
    }

    function resetCurrent() {
        var p = position
        if (p < 0)
            return
        var d = panelItem.modKeys_tmp.get(p)
        if (d.keyText === keyString)
            return
        var code = [d.keyCode0, d.keyCode1, d.keyCode2, d.keyCode3]
        setPending(code, d.keyText)
        panelItem.modKeys.items.set(p, panelItem.modKeys.row(code, d.keyText))
        panelItem.isSave = true
    }

    function keyAssigmentFocus() {
        if (rateSlider.isDrop)
            rateSlider.closeMenu()
        for (var g of [mediaGrid, windowsGrid, shortcutGrid]) {
            if (g.isDrop)
                g.closeMenu()
        }
        macroDrop.closeMenu()
        timesInput.closeFocus()
    }

    function detectKeyboard(isDown, usbCode, index) {
        if (index === 0) {
            isFireInput = false
            fireShown = keyName(usbCode)
            setPending(Assignments.fireKey(usbCode, rateSlider.textValue, timesInput.textValue),
                       keyName(usbCode))
        } else if (isDown) {
            combo.press(usbCode, keyName(usbCode))
        }
    }

    // Asks for the macro editor over this dialog, centred, with the mask.
    signal editorWanted()
    function openEditor() {
        if (editorItem)
            editorWanted()
    }

    // Scrolls the sections so that a field reached with Tab is in view.
    function showFocused(item) {
        for (var p = item; p !== null; p = p.parent) {
            if (p === sections) {
                var top = item.mapToItem(sections, 0, 0).y - 8
                var bottom = top + item.height + 16
                if (top < scroller.contentY)
                    scroller.contentY = Math.max(0, top)
                else if (bottom > scroller.contentY + scroller.height)
                    scroller.contentY = Math.min(scroller.contentHeight - scroller.height, bottom - scroller.height)
                return
            }
        }
    }

    function endCombo() {
        isComboInput = false
    }

    ComboCapture { id: combo }

    // Dragging the background moves the dialog, kept inside the window.
    MouseArea {
        anchors.fill: parent
        property point pressPoint
        onPressed: function(mouse) {
            pressPoint = Qt.point(mouse.x, mouse.y)
            dialog.keyAssigmentFocus()
        }
        onPositionChanged: function(mouse) {
            var room = dialog.parent
            dialog.x = Math.max(0, Math.min(room.width - dialog.width, dialog.x + mouse.x - pressPoint.x))
            dialog.y = Math.max(0, Math.min(room.height - dialog.height, dialog.y + mouse.y - pressPoint.y))
        }
    }

    Rectangle {
        id: titleBar
        width: parent.width
        height: 40
        color: Look.colorBlack

        Text {
            id: titleText
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: resetImage.x - x - 8
            elide: Text.ElideRight
            text: dialog.lang[0] + (dialog.position + 1) + " : " + dialog.keyString
            font.family: Look.fontFamily
            font.pixelSize: Look.fontMiddleSize
            font.bold: true
            color: Look.fontColor
        }
        ImageButton {
            id: resetImage
            objectName: "resetImage"
            anchors.right: closeImage.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            normal: Look.sourceBack
            hovered: Look.sourceBackH
            name: Look.resetName
            onActivated: dialog.resetCurrent()
        }
        ImageButton {
            id: closeImage
            objectName: "closeImage"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            normal: Look.sourceCloseBtn
            hovered: Look.sourceCloseBtnH
            name: Look.closeName
            onActivated: dialog.closeDialog()
        }
    }
    Rectangle {
        y: 40
        width: parent.width
        height: 1
        color: Look.colorOrange
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        y: 41
        width: parent.width
        height: 360
        clip: true
        contentWidth: width
        contentHeight: Math.max(830, sections.height)
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: dialog.keyAssigmentFocus()

        MouseArea {
            width: scroller.contentWidth
            height: scroller.contentHeight
            onPressed: function(mouse) {
                dialog.keyAssigmentFocus()
                mouse.accepted = false
            }
        }

        Column {
            id: sections
            objectName: "sections"
            width: parent.width

            AssignSection {
                objectName: "mouseSection"
                title: dialog.lang[1]
                bodyHeight: 64
                ChoiceRadios {
                    id: mouseRadios
                    columns: 3
                    columnSpacing: 8
                    cellWidth: 120
                    choices: Assignments.mouseChoices
                    texts: dialog.lang
                    onChosen: function(code, text) { dialog.setPending(code, text) }
                }
            }

            AssignSection {
                objectName: "fireSection"
                title: dialog.lang[8]
                bodyHeight: 76
                Text {
                    y: 4
                    text: dialog.lang[9]
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontNormalSize
                    color: Look.fontColor
                }
                CaptureBox {
                    id: fireBox
                    objectName: "fireBox"
                    x: 80
                    width: 96
                    name: dialog.lang[9]
                    text: dialog.isFireInput || dialog.fireShown === "" ? dialog.lang[10] : dialog.fireShown
                    waiting: dialog.isFireInput
                    onPressed: {
                        dialog.keyAssigmentFocus()
                        dialog.isFireInput = true
                    }
                }
                Text {
                    x: 200
                    y: 4
                    text: dialog.lang[11]
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontNormalSize
                    color: Look.fontColor
                }
                DropDownSlider {
                    id: rateSlider
                    objectName: "rateSlider"
                    x: 240
                    width: 110
                    textValue: "10ms"
                    z: 10
                    onValueChange: function(handleX) {
                        textValue = Assignments.rateText(handleX)
                        if (dialog.keyCode0 === 1)
                            dialog.keyCode2 = Assignments.fireKey(dialog.keyCode1, textValue, "0")[2]
                    }
                }
                Text {
                    y: 40
                    text: dialog.lang[12]
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontNormalSize
                    color: Look.fontColor
                }
                RectInput {
                    id: timesInput
                    objectName: "timesInput"
                    name: dialog.lang[12]
                    x: 80
                    y: 36
                    width: 96
                    height: 24
                    onEndInputSignal: {
                        endless.isSelect = textValue === "0"
                        if (dialog.keyCode0 === 1)
                            dialog.keyCode3 = parseInt(textValue, 10)
                    }
                    Rectangle {
                        anchors.fill: parent
                        z: -1
                        color: "transparent"
                        border.width: 1
                        border.color: Look.colorGray1
                    }
                }
                CheckBox {
                    id: endless
                    objectName: "endless"
                    x: 200
                    y: 42
                    textValue: dialog.lang[13]
                    isSelect: true
                    onBtnClick: {
                        // Handlers see the state from before the click: this click selects it.
                        if (!isSelect) {
                            timesInput.textValue = "0"
                            if (dialog.keyCode0 === 1)
                                dialog.keyCode3 = 0
                        }
                    }
                }
            }

            AssignSection {
                objectName: "comboSection"
                title: dialog.lang[14]
                bodyHeight: 40
                CaptureBox {
                    id: comboBox
                    objectName: "comboBox"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 240
                    name: dialog.lang[14]
                    text: dialog.isComboInput ? combo.text
                                              : dialog.comboShown === "" ? dialog.lang[10] : dialog.comboShown
                    waiting: dialog.isComboInput
                    onPressed: {
                        dialog.keyAssigmentFocus()
                        dialog.isComboInput = true
                        dialog.comboShown = ""
                        combo.clear()
                    }
                    Row {
                        visible: dialog.isComboInput
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        ImageButton {
                            objectName: "sureBtn"
                            normal: Look.sourceSureBtn
                            hovered: Look.sourceSureBtn
                            name: Look.okName
                            onActivated: {
                                dialog.endCombo()
                                dialog.comboShown = combo.text
                                if (!combo.isEmpty)
                                    dialog.setPending(combo.entry(), combo.text)
                            }
                        }
                        ImageButton {
                            objectName: "cancelBtn"
                            normal: Look.sourceCloseBtn
                            hovered: Look.sourceCloseBtnH
                            name: Look.closeName
                            onActivated: {
                                dialog.endCombo()
                                dialog.comboShown = ""
                            }
                        }
                    }
                }
            }

            AssignSection {
                objectName: "mediaSection"
                title: dialog.lang[15]
                bodyHeight: 40
                z: 4
                ChoiceGrid {
                    id: mediaGrid
                    objectName: "mediaGrid"
                    choices: Assignments.mediaChoices
                    texts: dialog.lang
                    onChosen: function(code, text) { dialog.setPending(code, text) }
                }
            }

            AssignSection {
                objectName: "macroSection"
                title: dialog.lang[16]
                bodyHeight: 120
                z: 3
                DropDownList {
                    id: macroDrop
                    objectName: "macroList"
                    width: 160
                    currentSelect: -1
                    z: 10
                    function rowOf(name) {
                        for (var i = 0; i < mdItems.count; ++i) {
                            if (mdItems.get(i).textValue === name)
                                return i
                        }
                        return -1
                    }
                    function addData(names) {
                        mdItems.clear()
                        for (var i = 0; i < names.length; ++i)
                            mdItems.append({ textValue: String(names[i]) })
                        count = mdItems.count
                        if (currentSelect >= count)
                            currentSelect = -1
                    }
                    onValueChange: function(i) {
                        dialog.setPending(Assignments.macro(macroModes.mode, dialog.position),
                                          mdItems.get(i).textValue)
                    }
                }
                Rectangle {
                    objectName: "macroEditorButton"
                    x: 176
                    width: 107
                    height: 24
                    color: editorArea.containsMouse ? Look.colorOrange : Look.colorBlue
                    Text {
                        anchors.centerIn: parent
                        text: dialog.lang[17]
                        font.family: Look.fontFamily
                        font.pixelSize: Look.fontNormalSize
                        color: Look.fontColor
                    }
                    MouseArea {
                        id: editorArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: dialog.openEditor()
                    }
                    TabStop {
                        name: dialog.lang[17]
                        onActivated: dialog.openEditor()
                    }
                }
                MacroModes {
                    id: macroModes
                    y: 32
                    texts: dialog.lang.slice(18, 21)
                    onPicked: function(m) {
                        if (dialog.keyCode0 === Assignments.macroCode)
                            dialog.keyCode1 = m
                    }
                }
            }

            AssignSection {
                objectName: "dpiSection"
                title: dialog.lang[21]
                bodyHeight: 40
                ChoiceRadios {
                    id: dpiRadios
                    spacing: 16
                    columns: 4
                    choices: Assignments.dpiChoices
                    texts: dialog.lang
                    onChosen: function(code, text) { dialog.setPending(code, text) }
                }
            }

            AssignSection {
                objectName: "windowsSection"
                title: dialog.lang[25]
                bodyHeight: 40
                z: 2
                ChoiceGrid {
                    id: windowsGrid
                    objectName: "windowsGrid"
                    choices: Assignments.windowsChoices
                    texts: dialog.lang
                    onChosen: function(code, text) { dialog.setPending(code, text) }
                }
            }

            AssignSection {
                objectName: "shortcutSection"
                title: dialog.lang[26]
                bodyHeight: dialog.isGun ? 40 : 120
                z: 1
                ChoiceGrid {
                    id: shortcutGrid
                    objectName: "shortcutGrid"
                    choices: Assignments.shortcutChoices
                    texts: dialog.lang
                    onChosen: function(code, text) { dialog.setPending(code, text) }
                }
            }

            AssignSection {
                objectName: "gunSection"
                visible: dialog.isGun
                title: dialog.lang[52]
                bodyHeight: 88
                ChoiceRadios {
                    id: gunRadios
                    spacing: 16
                    columns: 3
                    choices: Assignments.gunChoices
                    texts: dialog.lang
                    onChosen: function(code, text) { dialog.setPending(code, text) }
                }
            }
        }
    }
}
