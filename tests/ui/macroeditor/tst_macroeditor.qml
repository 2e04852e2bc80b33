// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import io.github.ospra.ui
import io.github.ospra.view

// The macro editor's page on a stand-in area: what each control and menu asks of the area, and that
// every finished edit is saved.
FocusScope {
    id: root
    width: 1024
    height: 640

    KeyCodeString { id: keyCodeString }

    MacroEditor {
        id: editor
        keyNames: keyCodeString
    }

    SignalSpy {
        id: deleted
        target: editor
        signalName: "deleteMacro"
    }

    TestCase {
        name: "MacroEditor"
        when: windowShown

        property var area: editor.macros

        function init() {
            // Every warning fails the test but those it declares with ignoreWarning.
            failOnWarning(/.*/)
            editor.visible = true
            area.show(["Macro_0", "Other"], 0, ["1,A", "0,50", "2,A"])
            UiView.uploads = []
            deleted.clear()
        }

        function test_recordingIsSaved() {
            editor.macroCmd(0)
            verify(editor.isInputting)
            editor.detectKeyboard(true, 0x05)
            editor.detectKeyboard(false, 0x05)
            editor.macroCmd(1)
            verify(!editor.isInputting)
            compare(area.callsOf("save"), [["Macro_0", ["1,B", "2,B"], 1]])
        }

        function test_keysIgnoredWithoutRecordingOrSelection() {
            editor.detectKeyboard(true, 0x04)
            area.show(["Macro_0"], -1, [])
            editor.macroCmd(0)
            verify(!editor.isInputting)
            editor.detectKeyboard(true, 0x04)
            compare(area.actions.count, 0)
            compare(area.callsOf("save"), [])
        }

        // A recording ends, and is saved, before another macro shows.
        function test_recordingSavedBeforeSelecting() {
            editor.macroCmd(0)
            editor.detectKeyboard(true, 0x05)
            editor.selectMacro(1)
            verify(!editor.isInputting)
            compare(area.calls.map(function(c) { return c.name }), ["save", "select"])
        }

        function test_menuEditsAreSaved_data() {
            return [
                { tag: "delete", cmd: 0, row: 1, events: ["1,A", "2,A"] },
                { tag: "insert delay", cmd: 1, row: 0, events: ["0,50", "1,A", "0,50", "2,A"] },
                { tag: "insert left key", cmd: 3, row: 0, events: ["1,A", "3,MS-L", "4,MS-L", "0,50", "2,A"] },
                { tag: "insert right key", cmd: 5, row: 2, events: ["1,A", "0,50", "2,A", "3,MS-R", "4,MS-R"] },
            ]
        }
        function test_menuEditsAreSaved(data) {
            findChild(editor, "actionList").currentIndex = data.row
            editor.macroMenuCmd(data.cmd)
            compare(area.callsOf("save"), [["Macro_0", data.events, 1]])
        }

        function test_insertKeyBoxTakesTheLastKey() {
            findChild(editor, "actionList").currentIndex = 1
            editor.macroMenuCmd(2)
            verify(editor.isInsertting)
            editor.detectInput(true, 0x05)
            editor.detectInput(true, 0xF0)
            mouseClick(findChild(editor, "insertOk"))
            verify(!editor.isInsertting)
            compare(area.callsOf("save"), [["Macro_0", ["1,A", "1,B", "2,B", "0,50", "2,A"], 1]])
        }

        function test_repeatCountIsSaved() {
            var times = findChild(editor, "timesInput")
            times.textValue = "7"
            times.endInputSignal()
            compare(area.callsOf("setRepeat"), [["7"]])
            compare(area.callsOf("save"), [["Macro_0", ["1,A", "0,50", "2,A"], 7]])
        }

        // The list's buttons and menu act on the selected row; the key panel hears of a deleted macro.
        function test_listCommands_data() {
            return [
                { tag: "new", act: function() { mouseClick(findChild(editor, "newMacro")) }, call: "addMacro", args: [] },
                { tag: "delete", act: function() { mouseClick(findChild(editor, "deleteMacro")) }, call: "deleteMacro", args: [0] },
                { tag: "menu delete", act: function() { editor.macroNumberMenuCmd(0) }, call: "deleteMacro", args: [0] },
                { tag: "import", act: function() { editor.macroNumberMenuCmd(1) }, call: "importMacro", args: [] },
                { tag: "export", act: function() { editor.macroNumberMenuCmd(2) }, call: "exportMacro", args: [0] },
                { tag: "rename", act: function() { findChild(editor, "nameEdit").apply(0, "Jump") }, call: "rename", args: [0, "Jump"] },
            ]
        }
        function test_listCommands(data) {
            data.act()
            compare(area.callsOf(data.call), [data.args])
            compare(deleted.count, data.call === "deleteMacro" ? 1 : 0)
        }

        function test_keyPanelSendsThroughTheView() {
            editor.sendMacro(4, "Other")
            compare(UiView.uploads, [[4, "Other"]])
        }
    }
}
