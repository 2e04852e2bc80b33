// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import io.github.ospra.ui

FocusScope {
    width: 400
    height: 400

    Component {
        id: listComponent
        DropDownList { width: 144; count: mdItems.count }
    }

    SignalSpy { id: valueSpy; signalName: "valueChange" }

    TestCase {
        name: "DropDownList"
        when: windowShown

        // Every warning fails the test but those it declares with ignoreWarning.
        function init() { failOnWarning(/.*/) }

        function makeList(rows) {
            var list = createTemporaryObject(listComponent, parent)
            for (var i = 0; i < rows; ++i)
                list.mdItems.append({ textValue: "row " + i })
            return list
        }

        function child(list, name) { return findChild(list, name) }

        function openList(list) {
            mouseClick(child(list, "field"))
            tryVerify(function() { return list.isDrop && !child(list, "popup").moving })
        }

        function test_visibleRows_data() {
            return [
                { tag: "12 rows", rows: 12, shown: 10, scrollBar: true },
                { tag: "10 rows", rows: 10, shown: 10, scrollBar: false },
                { tag: "3 rows", rows: 3, shown: 3, scrollBar: false },
            ]
        }
        function test_visibleRows(data) {
            var list = makeList(data.rows)
            openList(list)
            compare(child(list, "popup").height, 24 * data.shown)
            compare(child(list, "scrollBar").visible, data.scrollBar)
        }

        // The scroll bar is drawn in the window's greys rather than in white.
        function test_scrollBarInTheWindowsLook() {
            var list = makeList(12)
            openList(list)
            var bar = child(list, "scrollBar")
            var shown = grabImage(bar).pixel(bar.width / 2, bar.height / 2)
            verify(Qt.colorEqual(shown, Look.colorGray1), "the scroll bar shows " + shown)
        }

        // The choice is reported once the pop-up has closed, not at the click.
        function test_valueChangeAfterClose() {
            var list = makeList(5)
            valueSpy.target = list
            valueSpy.clear()
            openList(list)
            var popup = child(list, "popup")
            mouseClick(popup, 20, 24 * 3 + 12)
            compare(list.currentSelect, 3)
            compare(valueSpy.count, 0)
            verify(popup.moving)
            valueSpy.wait(1000)
            compare(valueSpy.signalArguments[0][0], 3)
            verify(!popup.visible)
            compare(list.textValue, "row 3")
        }

        // The right 15 px of a row belong to the scroll bar's lane.
        function test_rightEdgeTakesNoClick() {
            var list = makeList(12)
            openList(list)
            mouseClick(child(list, "popup"), 144 - 5, 12)
            compare(list.currentSelect, 2)
            verify(list.isDrop)
        }

        function test_closeMenuOnlyWhenFullyOpen() {
            var list = makeList(4)
            list.closeMenu()
            verify(!list.isDrop)
            mouseClick(child(list, "field"))
            list.closeMenu()
            verify(list.isDrop)
            tryVerify(function() { return !child(list, "popup").moving })
            list.closeMenu()
            verify(!list.isDrop)
        }

        function test_noCurrentRowShowsNothing() {
            var list = makeList(2)
            compare(list.textValue, "")
            list.currentSelect = 1
            compare(list.textValue, "row 1")
        }
    }
}
