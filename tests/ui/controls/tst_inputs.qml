// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import io.github.ospra.ui

FocusScope {
    width: 400
    height: 200

    RectInput { id: input; x: 10; y: 10; maxValue: 255 }
    CheckBox { id: check; x: 10; y: 60; textValue: "Check"; index: 4 }
    RadioButton { id: radio; x: 10; y: 100; textValue: "Radio"; index: 7 }

    SignalSpy { id: endSpy; target: input; signalName: "endInputSignal" }
    SignalSpy { id: startSpy; target: input; signalName: "inputSignal" }

    TestCase {
        name: "Inputs"
        when: windowShown

        // Every warning fails the test but those it declares with ignoreWarning.
        function init() { failOnWarning(/.*/) }

        function test_rectInputLeaving_data() {
            return [
                { tag: "emptied", typed: "", shown: "0" },
                { tag: "zero", typed: "0", shown: "0" },
                { tag: "in range", typed: "42", shown: "42" },
                { tag: "above maximum", typed: "999", shown: "255" },
            ]
        }
        function test_rectInputLeaving(data) {
            endSpy.clear()
            startSpy.clear()
            input.txtInput.forceActiveFocus()
            compare(startSpy.count, 1)
            input.textValue = data.typed
            input.closeFocus()
            compare(input.textValue, data.shown)
            compare(endSpy.count, 1)
        }

        function test_rectInputEnterEndsInput() {
            endSpy.clear()
            input.txtInput.forceActiveFocus()
            input.txtInput.selectAll()
            keyClick(Qt.Key_7)
            keyClick(Qt.Key_Return)
            verify(!input.txtInput.activeFocus)
            compare(input.textValue, "7")
            compare(endSpy.count, 1)
        }

        // A check box reports the state from before the click; a radio button the state after it.
        function test_clickOrder() {
            var seen = []
            function onCheck(index) { seen.push(["check", index, check.isSelect]) }
            function onRadio(index) { seen.push(["radio", index, radio.isSelect]) }
            check.btnClick.connect(onCheck)
            radio.btnClick.connect(onRadio)
            mouseClick(check)
            mouseClick(radio)
            mouseClick(radio)
            check.btnClick.disconnect(onCheck)
            radio.btnClick.disconnect(onRadio)
            compare(seen, [["check", 4, false], ["radio", 7, true], ["radio", 7, true]])
            verify(check.isSelect)
            verify(radio.isSelect)
        }
    }
}
