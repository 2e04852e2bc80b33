// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.view
import io.github.ospra.ui

// The macro library (MacroArea): named macros, their recorded and edited events and repeat count.
// Every change is saved at once, and goes to the buttons that run the macro.
Dialog {
    id: macroEditor
    property var macroEditorLang: ["Macro Editor", "Macro Name", "New", "Delete", "Action", "Stop Record",
                                   "Times", "OK", "Start Record", "Delay", "Delete", "Import", "Export",
                                   "Insert Delay", "Insert Key", "Insert Left Key", "Insert Middle Key",
                                   "Insert Right Key", "", ""]
    readonly property MacroArea macros: area
    readonly property MacroEvents actionModel: area.actions
    readonly property bool isInputting: area.actions.recording
    property bool isInsertting: false
    property alias macroNumber_lv: macroNumber_lv
    // Collaborators, set by the main window: key names of the current language and the assignment
    // dialog whose macro list follows this one.
    property var keyNames: null
    property var assignDialog: null

    signal deleteMacro(string macroName)
    signal modifyMacroName(string oldMacroName, string newMacroName)

    width: 640
    height: 448
    title: macroEditor.macroEditorLang[0]
    popupOpen: actionMenu.visible || macroMenu.visible || nameEdit.visible || delayEdit.visible
    onCloseClicked: close()
    onPressed: macroEditorFocus()

    function close() {
        if (isInputting)
            macroCmd(1)
        visible = false
        macroEditorFocus()
        if (assignDialog)
            assignDialog.macroList.closeMenu()
    }

    function keyName(usbCode) { return keyNames ? keyNames.keycodeTostr(usbCode) : "" }

    function init() {
        area.revert()
        if (assignDialog)
            assignDialog.macroList.addData(area.names)
    }

    function macroEditorFocus() {
        timesInput.closeFocus()
        nameEdit.finish()
        delayEdit.finish()
        actionMenu.visible = false
        macroMenu.visible = false
    }

    function autoSave() {
        if (area.modified)
            area.save()
    }

    function sendMacro(index, macroName) { UiView.saveMacro(index, macroName) }

    function detectKeyboard(isDown, usbCode) {
        if (!isInputting || area.currentRow < 0)
            return
        if (area.actions.record(isDown, usbCode, keyName(usbCode)))
            actionList.positionViewAtEnd()
    }

    function detectInput(isDown, usbCode) {
        if (isInsertting && usbCode < 0xF0)
            insertBox.keyText = keyName(usbCode)
    }

    function macroCmd(index) {
        if (index === 0 && area.currentRow >= 0) {
            area.actions.startRecording()
        } else if (index === 1 && isInputting) {
            area.actions.stopRecording()
            autoSave()
        }
    }

    function macroMenuCmd(cmd) {
        actionMenu.visible = false
        var row = actionList.currentIndex
        if (cmd === 0) {
            area.actions.remove(row)
        } else if (cmd === 1) {
            var at = area.actions.insertDelay(row)
            if (at >= 0)
                actionList.currentIndex = at
        } else if (cmd === 2) {
            if (!area.actions.full) {
                insertBox.keyText = ""
                isInsertting = true
            }
        } else if (cmd >= 3 && cmd <= 5) {
            area.actions.insertButton(row, ["MS-L", "MS-M", "MS-R"][cmd - 3])
        }
        autoSave()
    }

    function confirmInsertKey() {
        if (insertBox.keyText !== "")
            area.actions.insertKey(actionList.currentIndex, insertBox.keyText)
        isInsertting = false
        autoSave()
    }

    function macroNumberMenuCmd(cmd) {
        macroMenu.visible = false
        if (cmd === 0)
            area.deleteMacro(area.currentRow)
        else if (cmd === 1)
            area.importMacro()
        else if (cmd === 2)
            area.exportMacro(area.currentRow)
    }

    // A recording is saved before another macro shows.
    function selectMacro(row) {
        if (isInputting)
            macroCmd(1)
        area.select(row)
    }

    MacroArea {
        id: area
        onNamesChanged: {
            if (macroEditor.assignDialog)
                macroEditor.assignDialog.macroList.addData(area.names)
        }
        onCurrentRowChanged: actionList.currentIndex = -1
        onRepeatChanged: timesInput.textValue = String(area.repeat)
        onMacroDeleted: function(name) { macroEditor.deleteMacro(name) }
        onMacroRenamed: function(oldName, newName) { macroEditor.modifyMacroName(oldName, newName) }
    }

    Text {
        x: 16
        y: 16
        text: macroEditor.macroEditorLang[1]
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        color: Look.fontColor
    }

    MacroRows {
        id: macroNumber_lv
        objectName: "macroList"
        x: 16
        y: 40
        width: 168
        height: 328
        clip: true
        currentIndex: area.currentRow
        model: area.names
        Rectangle { anchors.fill: parent; color: Look.colorBlack; z: -1 }
        onRowPressed: function(row) {
            macroEditor.macroEditorFocus()
            macroEditor.selectMacro(row)
        }
        onMenuAsked: function(at) {
            var p = macroNumber_lv.mapToItem(macroMenu.parent, at.x, at.y)
            macroMenu.x = p.x
            macroMenu.y = p.y
            macroMenu.visible = true
        }
        onRenameAsked: function(row, rowItem, name) { nameEdit.start(row, rowItem, name) }
        onRowActivated: function(row) { macroEditor.selectMacro(row) }
    }

    TextButton {
        objectName: "newMacro"
        x: 16
        y: 376
        text: macroEditor.macroEditorLang[2]
        onClicked: { macroEditor.macroEditorFocus(); area.addMacro() }
    }
    TextButton {
        objectName: "deleteMacro"
        x: 88
        y: 376
        text: macroEditor.macroEditorLang[3]
        onClicked: { macroEditor.macroEditorFocus(); area.deleteMacro(area.currentRow) }
    }

    Text {
        x: 200
        y: 16
        text: macroEditor.macroEditorLang[4]
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        color: Look.fontColor
    }

    ActionRows {
        id: actionList
        objectName: "actionList"
        x: 200
        y: 40
        width: 424
        height: 328
        clip: true
        currentIndex: -1
        model: area.actions
        Rectangle { anchors.fill: parent; color: Look.colorBlack; z: -1 }
        onRowPressed: function(row) {
            macroEditor.macroEditorFocus()
            actionList.currentIndex = row
        }
        onMenuAsked: function(at) {
            var p = actionList.mapToItem(actionMenu.parent, at.x, at.y)
            actionMenu.x = p.x
            actionMenu.y = p.y
            actionMenu.visible = true
        }
        onDelayEditAsked: function(row, rowItem, delay) { delayEdit.start(row, rowItem, delay) }
    }

    TextButton {
        objectName: "recordButton"
        x: 200
        y: 376
        width: 100
        normalColor: macroEditor.isInputting ? Look.colorOrange : Look.colorBlue
        text: macroEditor.isInputting ? macroEditor.macroEditorLang[5] : macroEditor.macroEditorLang[8]
        onClicked: {
            macroEditor.macroEditorFocus()
            macroEditor.macroCmd(macroEditor.isInputting ? 1 : 0)
        }
    }
    Text {
        id: timesLabel
        x: 316
        y: 380
        text: macroEditor.macroEditorLang[6]
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        color: Look.fontColor
    }
    Rectangle {
        x: timesLabel.x + timesLabel.width + 8
        y: 376
        width: 48
        height: 24
        color: Look.colorBlack
        RectInput {
            id: timesInput
            objectName: "timesInput"
            anchors.centerIn: parent
            minValue: 1
            maxValue: 65535
            textValue: "1"
            name: macroEditor.macroEditorLang[6]
            txtInput.maximumLength: 5
            onEndInputSignal: {
                area.setRepeat(timesInput.textValue)
                macroEditor.autoSave()
            }
        }
    }
    CheckBox {
        objectName: "delayCheck"
        x: timesLabel.x + timesLabel.width + 72
        y: 382
        textValue: macroEditor.macroEditorLang[9]
        isSelect: area.actions.recordDelays
        onBtnClick: area.actions.recordDelays = !area.actions.recordDelays
    }

    // One line editor for a macro's name or a delay's milliseconds; ending it applies the text.
    component RowEdit: Rectangle {
        id: edit
        property int row: -1
        signal apply(int row, string text)
        visible: false
        color: Look.colorGray1
        function start(r, over, text) {
            row = r
            var p = over.mapToItem(edit.parent, 0, 0)
            x = p.x
            y = p.y
            width = over.width
            height = over.height
            field.text = text
            visible = true
            field.forceActiveFocus()
            field.selectAll()
        }
        function finish() {
            if (!visible)
                return
            visible = false
            apply(row, field.text)
        }
        property alias validator: field.validator
        TextInput {
            id: field
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
            selectionColor: Look.colorOrange
            selectByMouse: true
            Keys.onReturnPressed: edit.finish()
            Keys.onEnterPressed: edit.finish()
        }
    }

    RowEdit {
        id: nameEdit
        objectName: "nameEdit"
        onApply: function(row, text) { area.rename(row, text) }
    }
    RowEdit {
        id: delayEdit
        objectName: "delayEdit"
        validator: IntValidator { bottom: 0; top: 65535 }
        onApply: function(row, text) {
            area.actions.setDelay(row, text)
            macroEditor.autoSave()
        }
    }

    PopupMenu {
        id: actionMenu
        objectName: "actionMenu"
        width: 150
        entries: [macroEditor.macroEditorLang[10], macroEditor.macroEditorLang[13], macroEditor.macroEditorLang[14], macroEditor.macroEditorLang[15],
                  macroEditor.macroEditorLang[16], macroEditor.macroEditorLang[17]]
        onChosen: function(cmd) { macroEditor.macroMenuCmd(cmd) }
    }
    PopupMenu {
        id: macroMenu
        objectName: "macroMenu"
        width: 80
        entries: [macroEditor.macroEditorLang[10], macroEditor.macroEditorLang[11], macroEditor.macroEditorLang[12]]
        onChosen: function(cmd) { macroEditor.macroNumberMenuCmd(cmd) }
    }

    // The insert-key box over an inner mask: shows the last key pressed until "OK".
    Rectangle {
        objectName: "insertMask"
        x: 0
        y: -41
        width: macroEditor.width
        height: macroEditor.height
        z: 30
        color: "#90000000"
        visible: macroEditor.isInsertting
        MouseArea { anchors.fill: parent }

        Rectangle {
            id: insertBox
            objectName: "insertBox"
            property string keyText
            anchors.centerIn: parent
            width: 240
            height: 80
            color: Look.colorGray0
            border.width: 1
            border.color: Look.colorGray1
            Rectangle {
                x: 1
                y: 1
                width: parent.width - 2
                height: 29
                color: Look.colorBlack
                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: macroEditor.macroEditorLang[14]
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontNormalSize
                    font.bold: true
                    color: Look.fontColor
                }
            }
            Rectangle {
                y: 30
                width: parent.width
                height: 1
                color: Look.colorOrange
            }
            Rectangle {
                x: 16
                y: 42
                width: 120
                height: 25
                color: Look.colorBlack
                Text {
                    anchors.centerIn: parent
                    text: insertBox.keyText
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontNormalSize
                    font.bold: true
                    color: Look.fontColor
                }
            }
            TextButton {
                objectName: "insertOk"
                x: 160
                y: 42
                height: 25
                text: macroEditor.macroEditorLang[7]
                onClicked: macroEditor.confirmInsertKey()
            }
        }
    }
}
