// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.view
import io.github.ospra.ui

// The key panel: the assignment of all 16 buttons of the current profile, one row per shown button.
// Edits are held here until the main Save sends the whole table.
Rectangle {
    id: keyMatrix
    property alias isSave: area.modified
    property int keyCount: 8
    property int selectKey: -1
    property var keyMatrixLang: ["Key ", "Key Function", "Stored values changed"]
    property alias modKeys: modKeysObject
    property alias modKeys_tmp: defaultKeys
    // The assignment dialog's texts, which name the functions in the rows.
    property var assignTexts: Assignments.texts
    // Collaborators, set by the main window: the mouse picture, the assignment dialog, the macro
    // editor (anything with its sendMacro), the key-name table.
    property Mouse pictureItem: null
    property Item dialogItem: null
    property var editorItem: null
    property KeyCodeString keyNamesItem: null

    signal enterBtn(int index)
    signal leaveBtn(int index)
    signal clickBtn(int index)

    readonly property int shownRows: Math.max(0, Math.min(keyCount, 14))

    width: 232
    height: 40 + 24 * shownRows + 2 * Math.max(0, shownRows - 1) + 8
    color: Look.colorBlack

    // Rows are replaced in place: the panel's rows stay the same items.
    function fill(model, isRecovery) {
        for (var j = 0; j < Assignments.positions; ++j) {
            if (!isRecovery)
                area.shows(keyOf(j))
            var stored = UiView.mouseGetKeydefine(j, isRecovery)
            if (stored.length !== 4)
                console.warn("ospra.ui: button position", j, "has no stored function of four values:", stored)
            var code = Assignments.entry(stored)
            model.set(j, modKeysObject.row(code, keyMatrix.labelOf(code)))
        }
    }

    function keyOf(position) { return SettingsKeys.keyMatrix(position) }

    function labelOf(code) {
        return Assignments.label(code, assignTexts, keyNamesItem ? keyNamesItem.keyCodeStr : [],
                                 macroNameOf(Assignments.macroSlot(code)))
    }

    function init(isSendData, isRecovery) {
        fill(modKeysObject.items, isRecovery)
        fill(defaultKeys, true)
        if (isSendData)
            modKeysObject.saveData()
    }

    function chooseRow(index) {
        selectKey = index
        if (keyMatrix.pictureItem)
            keyMatrix.pictureItem.selectKey = index
        // The last left button is kept: its row does not open the dialog.
        if (!modKeysObject.checkOneLeftKey())
            clickBtn(index)
    }

    // A row's name: "Key 3".
    function rowName(index) {
        // The language tables end the prefix in a space of its own: one space only.
        return String(keyMatrixLang[0]).trim() + " " + (index + 1)
    }

    // The macro goes to the mouse, and is stored as the slot's macro once the mouse took it.
    function sendMacro(slot, name) {
        if (editorItem && editorItem.sendMacro)
            editorItem.sendMacro(slot, name)
        else
            console.warn("ospra.ui: no macro editor to upload macro", name, "to slot", slot)
    }

    // A position's stored macro name, or "" when it runs no macro.
    function macroNameAt(position) { return macroNameOf(Assignments.macroSlot(modKeysObject.code(position))) }

    // The name stored for a macro slot; "" for no slot (-1) or none stored.
    function macroNameOf(slot) {
        if (slot < 0)
            return ""
        var name = UiView.getData(SettingsKeys.macroKey(slot), false)
        return name === undefined || name === null ? "" : String(name)
    }

    function takeDefault(position) {
        var d = defaultKeys.get(position)
        modKeysObject.items.set(position, modKeysObject.row(modKeysObject.codeOf(d), d.keyText))
    }

    function resetAll() {
        for (var p = 0; p < defaultKeys.count; ++p) {
            takeDefault(p)
            var code = modKeysObject.code(p)
            var slot = Assignments.macroSlot(code)
            if (slot >= 0)
                sendMacro(slot, defaultKeys.get(p).keyText)
        }
        isSave = true
    }

    // The macro editor's signals: keep the buttons in step with the macro library.
    function deleteMacro(macroName) {
        for (var p = 0; p < modKeysObject.items.count; ++p) {
            if (macroNameAt(p) === macroName) {
                takeDefault(p)
                modKeysObject.saveData()
            }
        }
        UiView.deleteMacroUpdateProfile(macroName)
    }

    // A macro took a new name, which the stored profiles carry already.
    function showMacroName(macroName) {
        for (var p = 0; p < modKeysObject.items.count; ++p) {
            if (macroNameAt(p) === macroName)
                modKeysObject.items.setProperty(p, "keyText", macroName)
        }
    }

    QtObject {
        id: modKeysObject
        property ListModel items: ListModel {}

        function row(code, text) {
            return { keyCode0: code[0], keyCode1: code[1], keyCode2: code[2], keyCode3: code[3],
                     keyText: text }
        }
        function codeOf(e) { return [e.keyCode0, e.keyCode1, e.keyCode2, e.keyCode3] }
        function code(position) { return codeOf(items.get(position)) }
        function entries() {
            return Array.from({ length: items.count }, (_, p) => code(p))
        }
        function get(position) { return items.get(position) }

        // The mouse is sent the stored assignments with this panel's changes on them, and only the
        // changed ones are stored once it took them.
        function saveData() {
            var wanted = {}
            for (var p = 0; p < items.count; ++p)
                wanted[keyMatrix.keyOf(p)] = code(p)
            area.saveValues(wanted)
        }

        function checkOneLeftKey() {
            return Assignments.isOnlyLeftButton(entries(), keyMatrix.selectKey)
        }
    }

    ListModel { id: defaultKeys }

    ProfileArea {
        id: area
        kind: ProfileArea.Buttons
        onReloadWanted: keyMatrix.init(false, false)
        onSaveWanted: modKeysObject.saveData()
    }

    Component.onCompleted: {
        var builtIn = Assignments.builtInMatrix
        for (var j = 0; j < builtIn.length; ++j) {
            modKeysObject.items.append(modKeysObject.row(builtIn[j], ""))
            defaultKeys.append(modKeysObject.row(builtIn[j], ""))
        }
    }

    Text {
        id: title
        x: 8
        y: 12
        text: keyMatrix.keyMatrixLang[1]
        font.family: Look.fontFamily
        font.pixelSize: Look.fontMiddleSize
        font.bold: true
        color: Look.fontColor
    }

    // Another program stored other assignments while this panel holds edits: Save keeps the buttons
    // changed here and takes the others as stored.
    Text {
        objectName: "storedChangedNote"
        anchors { left: title.right; right: resetImage.left; leftMargin: 8; rightMargin: 8 }
        y: 6
        height: 28
        visible: area.storedChanged
        text: keyMatrix.keyMatrixLang[2]
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font.family: Look.fontFamily
        font.pixelSize: Look.fontMinSize
        color: Look.colorOrange
    }

    TitleButton {
        id: resetImage
        objectName: "resetImage"
        anchors { top: parent.top; right: parent.right; topMargin: 10; rightMargin: 8 }
        normal: Look.sourceBack
        hovered: Look.sourceBackH
        name: Look.resetName
        onClicked: keyMatrix.resetAll()
    }

    Column {
        x: 8
        y: 40
        spacing: 2

        Repeater {
            model: modKeysObject.items
            delegate: Rectangle {
                id: keyRow
                required property int index
                required property string keyText
                // The rows' column sits on the panel.
                readonly property KeyMatrix panel: keyRow.parent.parent as KeyMatrix
                objectName: "keyRow" + keyRow.index
                readonly property bool lit: rowArea.containsMouse || keyRow.panel.selectKey === keyRow.index
                                            || (keyRow.panel.pictureItem !== null && keyRow.panel.pictureItem.selectKey === keyRow.index)
                visible: keyRow.index < keyRow.panel.shownRows
                width: 216
                height: 24
                color: lit ? Look.colorOrange : Look.colorBlue

                Text {
                    x: 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: keyRow.panel.rowName(keyRow.index)
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontNormalSize
                    color: Look.fontColor
                }
                Text {
                    objectName: "keyText"
                    x: 96
                    width: parent.width - x - 8
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: keyRow.keyText
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontNormalSize
                    color: Look.fontColor
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onEntered: {
                        if (keyRow.panel.pictureItem)
                            keyRow.panel.pictureItem.selectKey = keyRow.index
                        keyRow.panel.enterBtn(keyRow.index)
                    }
                    onExited: {
                        if (keyRow.panel.pictureItem && !(keyRow.panel.dialogItem && keyRow.panel.dialogItem.visible))
                            keyRow.panel.pictureItem.selectKey = -1
                        keyRow.panel.leaveBtn(keyRow.index)
                    }
                    onClicked: keyRow.panel.chooseRow(keyRow.index)
                }
                TabStop {
                    name: keyRow.panel.rowName(keyRow.index) + ": " + keyRow.keyText
                    onActivated: keyRow.panel.chooseRow(keyRow.index)
                }
            }
        }
    }
}
