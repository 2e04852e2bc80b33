// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import io.github.ospra.ui

FocusScope {
    width: 600
    height: 400

    DropDownGrid { id: grid; x: 10; y: 10; width: 80 }
    DropDownSlider { id: dropSlider; x: 10; y: 300; width: 120 }

    SignalSpy { id: gridClicks; target: grid; signalName: "btnClick" }
    SignalSpy { id: sliderValues; target: dropSlider; signalName: "valueChange" }

    TestCase {
        name: "DropDownGridAndSlider"
        when: windowShown

        // Every warning fails the test but those it declares with ignoreWarning.
        function init() { failOnWarning(/.*/) }

        function initTestCase() {
            for (var i = 0; i < 4; ++i)
                grid.mdItems.append({ textValue: "k" + i })
        }

        function openGrid() {
            mouseClick(findChild(grid, "field"))
            tryVerify(function() { return grid.isDrop && !findChild(grid, "popup").moving })
        }

        // Four entries fill two rows of three; the two padding cells close the grid but choose nothing.

        function test_gridChoosesOnlyFilledCells() {
            openGrid()
            compare(gridClicks.count, 0)
            var popup = findChild(grid, "popup")
            compare(popup.height, 48)
            compare(popup.width, 240)
            mouseClick(popup, 80 + 40, 24 + 12)
            compare(grid.currentSelect, 0)
            compare(gridClicks.count, 1)
            verify(!grid.isDrop)
            tryVerify(function() { return !popup.visible })
            openGrid()
            mouseClick(popup, 40, 24 + 12)
            compare(grid.currentSelect, 3)
            compare(grid.textValue, "k3")
            compare(gridClicks.count, 2)
        }

        function test_sliderForwardsPositions() {
            sliderValues.clear()
            dropSlider.setValue(0)
            compare(sliderValues.count, 1)
            compare(sliderValues.signalArguments[0][0], 4)
            compare(dropSlider.sliderControl.width, 104)
        }
    }
}
