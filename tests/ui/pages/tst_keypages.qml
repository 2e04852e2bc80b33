// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import io.github.ospra.ui
import io.github.ospra.view

FocusScope {
    id: root
    width: 1024
    height: 640

    signal msg_KB(bool isDown, int usbCode)
    function openDialog(dialog, centred, focusFirst) {
        if (centred)
            dialog.centre()
        mask.visible = true
        dialog.visible = true
    }

    // The main window's routing of captured keys.
    Connections {
        target: root
        function onMsg_KB(isDown, usbCode) {
            if (dialog.isFireInput)
                dialog.detectKeyboard(isDown, usbCode, 0)
            if (dialog.isComboInput)
                dialog.detectKeyboard(isDown, usbCode, 1)
        }
    }

    KeyCodeString { id: keyCodeString }
    Rectangle { id: mask; anchors.fill: parent; visible: false; color: "#90000000" }

    QtObject {
        id: macroEditor
        property var sent: []
        function sendMacro(slot, name) { sent = sent.concat([[slot, name]]) }
    }

    Mouse {
        id: mousePic
        anchors.fill: parent
        onKeyChosen: function(index) {
            panel.selectKey = index
            root.openDialog(dialog, true, false)
            dialog.show(index)
        }
    }
    KeyMatrix {
        id: panel
        x: 24
        y: 88
        keyCount: mousePic.keyCount
        pictureItem: mousePic
        dialogItem: dialog
        editorItem: macroEditor
        keyNamesItem: keyCodeString
        onClickBtn: function(index) {
            root.openDialog(dialog, true, true)
            dialog.show(index)
        }
    }
    KeyAssigment {
        id: dialog
        panelItem: panel
        pictureItem: mousePic
        editorItem: macroEditor
        keyNamesItem: keyCodeString
        onVisibleChanged: {
            if (!visible) {
                mask.visible = false
                panel.selectKey = -1
                mousePic.selectKey = -1
            }
        }
    }

    TestCase {
        name: "KeyPages"
        when: windowShown

        // Position 1 holds the only left button; position 2 runs macro slot 2.
        function storedMatrix() {
            var m = { "mouseKeyMatrix/0": [0, 0, 0xF1, 0], "mouseKeyMatrix/1": [0, 0, 0xF0, 0],
                      "mouseKeyMatrix/2": [4, 1, 2, 0], "mouseKeyMatrix/3": [0, 0, 0xF4, 0],
                      "mouseKeyMatrix/14": [0xFF, 0, 1, 0], "mouseMacroKey/2": "burst" }
            return m
        }

        function init() {
            // Every warning fails the test but those it declares with ignoreWarning.
            failOnWarning(/.*/)
            UiView.profile = storedMatrix()
            UiView.factory = { "mouseKeyMatrix/0": [0, 0, 0xF0, 0], "mouseKeyMatrix/2": [5, 0, 1, 0] }
            UiView.global = { "mouse/selectGun": [2, 0, 1] }
            UiView.guns = [["A", "F", "9", 0, 5, 0], ["B", "F", "20", 0, 5, 0], ["C", "F", "33", 0, 5, 0]]
            mousePic.keyCount = 8
            panel.init(false, false)
            panel.isSave = false
            macroEditor.sent = []
            UiView.reset()
            mousePic.selectKey = -1
            panel.selectKey = -1
        }

        function cleanup() {
            if (dialog.visible)
                dialog.closeDialog()
        }

        function row(i) { return findChild(panel, "keyRow" + i) }
        function tag(i) { return findChild(mousePic, "tag" + i) }
        function closeDialog() { mousePress(findChild(dialog, "closeImage")); mouseRelease(findChild(dialog, "closeImage")) }
        function entry(i) { return panel.modKeys.code(i) }
        // The panel's saves: each button's assignment by key.
        function sentMatrices() { return UiView.callsOf("save") }

        function scrollTo(name) {
            var scroller = findChild(dialog, "scroller")
            var item = findChild(dialog, name)
            scroller.contentY = Math.min(item.mapToItem(scroller.contentItem, 0, 0).y,
                                         scroller.contentHeight - scroller.height)
            wait(0)
        }

        function test_labelsAfterLoad() {
            compare(panel.modKeys.get(0).keyText, "Right Key")
            compare(panel.modKeys.get(2).keyText, "burst")
            compare(panel.modKeys.get(14).keyText, "")
            compare(panel.modKeys_tmp.get(2).keyText, "DPI+")
        }

        function test_onlyLeftButtonOpensFromItsTagOnly() {
            mouseClick(row(1))
            verify(!dialog.visible)
            mouseClick(row(0))
            verify(dialog.visible)
            verify(mask.visible)
            closeDialog()
            verify(!mask.visible)
            mouseClick(tag(1))
            verify(dialog.visible)
            compare(dialog.keyString, "Left Key")
        }

        function test_closingWithoutChangeSendsNothing() {
            mouseClick(tag(3))
            closeDialog()
            verify(!panel.isSave)
            compare(UiView.calls.length, 0)
            compare(mousePic.selectKey, -1)
        }

        function test_fireKeyKeepsDefaultRateAndTimes() {
            mouseClick(tag(3))
            scrollTo("fireSection")
            mouseClick(findChild(dialog, "fireBox"))
            verify(dialog.isFireInput)
            root.msg_KB(true, 0x29)
            verify(!dialog.isFireInput)
            compare(dialog.keyString, "Esc")
            closeDialog()
            compare(entry(3), [1, 0x29, 10, 0])
            compare(panel.modKeys.get(3).keyText, "Esc")
            verify(panel.isSave)
            compare(sentMatrices().length, 0)
        }

        function test_keyCombination() {
            mouseClick(tag(4))
            scrollTo("comboSection")
            mouseClick(findChild(dialog, "comboBox"))
            for (var usage of [0xE0, 0xE1, 0x04, 0x05, 0x07])
                root.msg_KB(true, usage)
            root.msg_KB(false, 0x07)
            mouseClick(findChild(dialog, "sureBtn"))
            verify(!dialog.isComboInput)
            compare(dialog.keyString, "LCtrl + LShift + A + B")
            closeDialog()
            compare(entry(4), [2, 3, 4, 5])
            UiView.profile["mouseKeyMatrix/4"] = entry(4)
            panel.init(false, false)
            compare(panel.modKeys.get(4).keyText, "LCtrl+LShift+A+B")
        }

        function test_cancelledOrEmptyCombinationChangesNothing() {
            mouseClick(tag(3))
            scrollTo("comboSection")
            var box = findChild(dialog, "comboBox")
            mouseClick(box)
            root.msg_KB(true, 0xE0)
            mouseClick(findChild(dialog, "cancelBtn"))
            mouseClick(box)
            mouseClick(findChild(dialog, "sureBtn"))
            compare(dialog.pending(), [0, 0, 0xF4, 0])
            compare(dialog.keyString, "Forward Key")
            closeDialog()
            verify(!panel.isSave)
        }

        function test_macroOnButtonThreeStoresSlotTwo() {
            mouseClick(tag(2))
            dialog.macroList.addData(["one", "two"])
            scrollTo("macroSection")
            var list = findChild(dialog, "macroList")
            mouseClick(findChild(list, "field"))
            tryVerify(function() { return list.isDrop && !findChild(list, "popup").moving })
            mouseClick(findChild(list, "rows"), 40, 24 + 12)
            tryCompare(dialog, "keyString", "two")
            // The button ran a macro in mode 1, which the run-mode radios show and the new macro keeps.
            compare(dialog.pending(), [4, 1, 2, 0])
            mouseClick(findChild(dialog, "macroMode2"))
            compare(dialog.keyCode1, 2)
            closeDialog()
            compare(entry(2), [4, 2, 2, 0])
            compare(macroEditor.sent, [[2, "two"]])
        }

        function test_blankGridCellKeepsThePreviousFunction() {
            mouseClick(tag(3))
            var grid = findChild(dialog, "shortcutGrid")
            scrollTo("shortcutGrid")
            var popup = findChild(grid, "popup")
            mouseClick(findChild(grid, "field"))
            tryVerify(function() { return grid.isDrop && !popup.moving })
            mouseClick(popup, grid.width + 10, 12)          // "Cut"
            compare(dialog.pending(), [7, 0, 0xE0, 0x1B])
            tryVerify(function() { return !popup.visible })
            mouseClick(findChild(grid, "field"))
            tryVerify(function() { return grid.isDrop && !popup.moving })
            mouseClick(popup, 2 * grid.width + 10, 3 * 24 + 12)   // blank
            compare(dialog.pending(), [7, 0, 0xE0, 0x1B])
            compare(dialog.keyString, "Cut")
            tryVerify(function() { return !popup.visible })
            // Another section's function leaves the grid without a cell: a blank one changes nothing.
            dialog.setPending([0, 0, 0xF3, 0], "Back Key")
            compare(grid.currentSelect, -1)
            mouseClick(findChild(grid, "field"))
            tryVerify(function() { return grid.isDrop && !popup.moving })
            mouseClick(popup, 2 * grid.width + 10, 3 * 24 + 12)   // blank
            compare(dialog.pending(), [0, 0, 0xF3, 0])
            compare(dialog.keyString, "Back Key")
        }

        function test_keyCountShowsRowsAndTagsButSendsAll() {
            mousePic.keyCount = 6
            for (var i = 0; i < 8; ++i) {
                compare(row(i).visible, i < 6)
                compare(tag(i).visible, i < 6)
            }
            compare(panel.height, 40 + 24 * 6 + 2 * 5 + 8)
            panel.modKeys.saveData()
            var sent = sentMatrices()
            compare(sent.length, 1)
            compare(Object.keys(sent[0].args[0]).length, 16)
            compare(sent[0].args[0]["mouseKeyMatrix/14"], [0xFF, 0, 1, 0])
        }

        function test_dialogResetTakesTheDefault() {
            mouseClick(tag(2))
            mousePress(findChild(dialog, "resetImage"))
            compare(dialog.pending(), [5, 0, 1, 0])
            compare(entry(2), [5, 0, 1, 0])
            verify(panel.isSave)
        }

        function test_panelResetRestoresDefaultsAndRebindsMacros() {
            UiView.factory["mouseKeyMatrix/5"] = [4, 0, 5, 0]
            UiView.profile["mouseMacroKey/5"] = "spray"
            panel.init(false, false)
            panel.resetAll()
            compare(entry(0), [0, 0, 0xF0, 0])
            compare(entry(5), [4, 0, 5, 0])
            compare(macroEditor.sent, [[5, "spray"]])
            verify(panel.isSave)
        }

        function test_macroEditorSignals() {
            // The editor renamed the macro in the stored profiles already.
            UiView.profile["mouseMacroKey/2"] = "volley"
            panel.showMacroName("volley")
            compare(panel.modKeys.get(2).keyText, "volley")
            compare(UiView.calls, [])
            panel.deleteMacro("volley")
            compare(entry(2), [5, 0, 1, 0])
            compare(sentMatrices().length, 1)
            compare(UiView.callsOf("deleteMacroUpdateProfile")[0].args, ["volley"])
        }

        function test_initCanSendAtOnce() {
            panel.init(true, false)
            compare(sentMatrices().length, 1)
            var saved = sentMatrices()[0].args[0]
            compare([saved["mouseKeyMatrix/0"], saved["mouseKeyMatrix/1"], saved["mouseKeyMatrix/2"]],
                    [[0, 0, 0xF1, 0], [0, 0, 0xF0, 0], [4, 1, 2, 0]])
        }
    }
}
