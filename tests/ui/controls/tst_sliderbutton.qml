// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import io.github.ospra.ui

FocusScope {
    width: 400
    height: 200

    SliderButton { id: slider; x: 20; y: 50; width: 176 }

    SignalSpy { id: changeSpy; target: slider; signalName: "valueChange" }
    SignalSpy { id: delaySpy; target: slider; signalName: "valueChangeDelay" }
    SignalSpy { id: dragSpy; target: slider; signalName: "dragSignal" }

    TestCase {
        name: "SliderButton"
        when: windowShown

        function init() {
            // Every warning fails the test but those it declares with ignoreWarning.
            failOnWarning(/.*/)
            slider.isScale = false
            slider.segment = 10
            slider.setValue(3)
            changeSpy.clear()
            delaySpy.clear()
            dragSpy.clear()
        }

        function handle() { return findChild(slider, "handle") }

        function test_ratio_data() {
            return [
                { tag: "zero", ratio: 0, x: 4 },
                { tag: "half", ratio: 0.5, x: 83 },
                { tag: "one", ratio: 1, x: 162 },
            ]
        }
        function test_ratio(data) {
            slider.setRatioValue(data.ratio)
            compare(handle().x, data.x)
            compare(changeSpy.count, 1)
            compare(changeSpy.signalArguments[0][0], data.x)
        }

        function test_indexValue() {
            slider.setIndexValue(5, false)
            compare(handle().x, 82)
            compare(slider.segmentValue, 5)
            compare(changeSpy.count, 0)
            slider.setIndexValue(10, true)
            compare(changeSpy.signalArguments[0][0], 161)
        }

        // Dragging far past both ends reports the bounds 3 and 161, then one delayed value.
        function test_dragIsClamped() {
            var h = handle()
            mousePress(h, 6, 6)
            mouseMove(h, 6 + 400, 6)
            compare(changeSpy.signalArguments[changeSpy.count - 1][0], 161)
            mouseMove(h, -800, 6)
            compare(changeSpy.signalArguments[changeSpy.count - 1][0], 3)
            mouseRelease(h, -800, 6)
            compare(delaySpy.count, 1)
            compare(delaySpy.signalArguments[0][0], 3)
            compare(dragSpy.count, 2)
            compare(dragSpy.signalArguments[0][0], true)
            compare(dragSpy.signalArguments[1][0], false)
        }

        // On a scaled slider a click lands on the next stop and reports once the handle got there.
        function test_clickSnapsToStop() {
            slider.isScale = true
            mouseClick(slider, 50, 3)
            compare(changeSpy.count, 0)
            delaySpy.wait(1000)
            compare(slider.segmentValue, 3)
            compare(changeSpy.signalArguments[0][0], 3 + 158 / 10 * 3 | 0)
            compare(handle().x, 3 + 158 / 10 * 3)
        }

        function test_scaledDragSnapsOnRelease() {
            slider.isScale = true
            var h = handle()
            mousePress(h, 6, 6)
            mouseMove(h, 6 + 40, 6)
            compare(changeSpy.count, 0)
            mouseRelease(h, 6 + 40, 6)
            compare(slider.segmentValue, 3)
            compare(handle().x, 3 + 158 / 10 * 3)
            compare(delaySpy.count, 1)
        }
    }
}
