// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import io.github.ospra.ui
import io.github.ospra.view

FocusScope {
    id: root
    width: 1024
    height: 640


    KeyCodeString { id: keyCodeString }

    // The key panel's part: buttons bound to macros get their default back when it is deleted, and
    // are re-sent when it changes.
    QtObject {
        id: panel
        property var bound: ({ 2: "Macro_0", 5: "Macro_0", 6: "Other" })
        function deleteMacro(name) {
            for (var p in bound)
                if (bound[p] === name)
                    delete bound[p]
        }
        function modifyMacroData(name) {
            for (var p in bound)
                if (bound[p] === name)
                    editor.sendMacro(Number(p), name)
        }
    }

    MacroEditor {
        id: editor
        keyNames: keyCodeString
        onDeleteMacro: function(name) { panel.deleteMacro(name) }
        onModifyMacroData: function(name) { panel.modifyMacroData(name) }
    }

    TestCase {
        name: "MacroEditor"
        when: windowShown

        function init() {
            // Every warning fails the test but those it declares with ignoreWarning.
            failOnWarning(/.*/)
            UiView.files = { "Macro_0": ["1,A", "0,50", "2,A", "3"], "Other": ["1,B", "2,B", "1"] }
            UiView.nameList = ["Macro_0", "Other"]
            UiView.uploads = []
            UiView.importFile = null
            panel.bound = { 2: "Macro_0", 5: "Macro_0", 6: "Other" }
            editor.visible = true
            editor.init()
        }

        function select(row) {
            editor.macroNumber_lv.currentIndex = row
            editor.loadActions()
        }

        function test_loadsEventsAndRepeat() {
            compare(editor.macroListModel.count, 2)
            select(0)
            compare(editor.actionModel.stored(), ["1,A", "0,50", "2,A"])
            compare(findChild(editor, "timesInput").textValue, "3")
        }

        function test_recordingWithDelaysSavesAndResends() {
            select(1)
            editor.actionModel.recordDelays = true
            editor.macroCmd(0)
            verify(editor.isInputting)
            editor.detectKeyboard(true, 0x04)
            wait(60)
            editor.detectKeyboard(false, 0x04)
            editor.macroCmd(1)
            verify(!editor.isInputting)
            var saved = UiView.files["Other"]
            compare(saved.length, 4)
            compare(saved[0], "1,A")
            verify(/^0,\d+0$/.test(saved[1]), saved[1])
            compare(saved[2], "2,A")
            compare(saved[3], "1")
            // Button 6 runs the macro: it is sent again once saved.
            compare(UiView.uploads, [[6, "Other"]])
        }

        function test_keysIgnoredWithoutRecordingOrSelection() {
            editor.macroCmd(0)
            verify(!editor.isInputting)
            editor.detectKeyboard(true, 0x04)
            select(1)
            editor.detectKeyboard(true, 0x04)
            compare(editor.actionModel.stored(), ["1,B", "2,B"])
        }

        function test_recordingStopsAddingAtTheLimit() {
            select(1)
            editor.macroCmd(0)
            for (var i = 0; i < 80; ++i)
                editor.detectKeyboard(i % 2 === 0, 0x04)
            editor.macroCmd(1)
            compare(editor.actionModel.count, 61)
            compare(editor.recordCount(), 126)
        }

        function test_insertLeftKeyInTheMiddle() {
            select(0)
            findChild(editor, "actionList").currentIndex = 0
            editor.macroMenuCmd(3)
            compare(UiView.files["Macro_0"], ["1,A", "3,MS-L", "4,MS-L", "0,50", "2,A", "3"])
        }

        function test_insertKeyBoxTakesTheLastKey() {
            select(0)
            findChild(editor, "actionList").currentIndex = 1
            editor.macroMenuCmd(2)
            verify(editor.isInsertting)
            editor.detectInput(true, 0x05)
            editor.detectInput(true, 0xF0)
            mouseClick(findChild(editor, "insertOk"))
            verify(!editor.isInsertting)
            compare(UiView.files["Macro_0"], ["1,A", "1,B", "2,B", "0,50", "2,A", "3"])
        }

        function test_deleteRestoresEveryBoundButton() {
            select(0)
            mouseClick(findChild(editor, "deleteMacro"))
            verify(!("Macro_0" in UiView.files))
            compare(panel.bound, { 6: "Other" })
            compare(UiView.nameList, ["Other"])
            compare(editor.actionModel.stored(), ["1,B", "2,B"])
        }

        function test_newTakesTheFirstFreeNumber() {
            mouseClick(findChild(editor, "newMacro"))
            compare(UiView.nameList, ["Macro_0", "Other", "Macro_1"])
            compare(editor.macroNumber_lv.currentIndex, 2)
            compare(UiView.files["Macro_1"], ["1"])
        }

        function test_importOfANonMacroFileLeavesTheLibraryIntact() {
            select(1)
            editor.macroNumberMenuCmd(1)
            compare(UiView.nameList, ["Macro_0", "Macro_1", "Other"])
            compare(UiView.files["Macro_0"], ["1,A", "0,50", "2,A", "3"])
            compare(UiView.files["Other"], ["1,B", "2,B", "1"])
            compare(UiView.files["Macro_1"], ["1"])
            compare(editor.actionModel.count, 0)
        }

        function test_rename_data() {
            return [
                { tag: "free", name: "Jump", names: ["Jump", "Other"] },
                { tag: "taken", name: "Other", names: ["Macro_0", "Other"] },
                { tag: "not a file name", name: "a/b", names: ["Macro_0", "Other"] },
            ]
        }
        function test_rename(data) {
            editor.renameMacro(0, data.name)
            compare(editor.names(), data.names)
        }
    }
}
