// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import io.github.ospra.ui
import io.github.ospra.view

FocusScope {
    id: root
    width: 600
    height: 400

    DpiSetting { id: dpi; x: 10; y: 10 }

    TestCase {
        name: "DpiPages"
        when: windowShown

        function init() {
            // Every warning fails the test but those it declares with ignoreWarning.
            failOnWarning(/.*/)
            UiView.profile = { "mouse/dpiCount": 8, "mouse/currentDpiCount": 4, "mouse/reportRate": 2,
                                "mouse/dpiValueArray": [500, 1000, 1550, 2000, 3000, 4000, 5000, 6000] }
            UiView.factory = { "mouse/dpiValueArray": [400, 800, 1600, 3200, 200, 200, 200, 200] }
            UiView.deviceCaps = { "minDpi": 200, "maxDpi": 6000, "sensorType": "3389", "dpiStep": 50 }
            dpi.init()
            UiView.reset()
        }

        function slider(i) { return findChild(dpi, "dpiSlider" + i) }
        function label(i) { return findChild(dpi, "dpiLabel" + i) }
        function dpiCalls() { return UiView.callsOf("save") }

        function test_sliderEndsGiveTheRange() {
            var s = slider(1)
            // Upright: the handle's start is at the bottom of the track.
            mouseClick(s, 2, 3)
            tryCompare(label(1), "text", "200")
            verify(dpi.isSave)
            mouseClick(s, s.width - 2, 3)
            tryCompare(label(1), "text", "6000")
            for (var x = 3; x <= 161; x += 7) {
                dpi.dpiValueProc(2, x)
                var v = parseInt(label(2).text, 10)
                verify(v % 50 === 0 && v >= 200 && v <= 6000, x + ": " + v)
            }
        }

        function test_stageCountDrivesLayoutAndWaitsForSave() {
            var list = findChild(dpi, "stageList")
            compare(list.count, 8)
            compare(list.textValue, "4")
            mouseClick(findChild(list, "field"))
            tryVerify(function() { return list.isDrop && !findChild(list, "popup").moving })
            mouseClick(findChild(list, "rows"), 20, 2 * 24 + 12)
            tryCompare(dpi, "currentDpiCount", 3)
            verify(dpi.isSave)
            for (var i = 0; i < 8; ++i)
                compare(slider(i).parent.visible, i < 3)
            compare(dpiCalls().length, 0)
        }

        function test_resetImageKeepsStagesAndSendsNothing() {
            dpi.currentDpiCount = 5
            mouseClick(findChild(dpi, "resetImage"))
            compare(label(0).text, "400")
            compare(label(3).text, "3200")
            compare(dpi.currentDpiCount, 5)
            verify(dpi.isSave)
            compare(dpiCalls().length, 0)
        }

        function test_activeStageIsOrange() {
            dpi.currentDPI = 2
            compare(slider(2).colorS, Look.colorOrange)
            compare(slider(1).colorS, Look.colorBlue)
        }
    }
}
