// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import io.github.ospra.ui

FocusScope {
    KeyCodeString { id: keys }

    TestCase {
        name: "KeyCodeString"

        // Every warning fails the test but those it declares with ignoreWarning.
        function init() { failOnWarning(/.*/) }

        function test_lookups_data() {
            return [
                { tag: "backslash by name", name: "\\", usage: 0x31 },
                { tag: "letter", name: "Q", usage: 0x14 },
                { tag: "mouse button", name: "MS-R", usage: 0xF1 },
            ]
        }
        function test_lookups(data) {
            compare(keys.strTokeycode(data.name), data.usage)
            compare(keys.keycodeTostr(data.usage), data.name)
        }

        function test_backslashAndUnknowns() {
            compare(keys.keycodeTostr(0x32), "\\")
            compare(keys.keycodeTostr(0x74), "")
            compare(keys.strTokeycode("nope"), 0)
        }

        // A short or gappy language table keeps the built-in names where it has none.
        function test_languageTable() {
            var table = ["甲", "", "丙"]
            keys.setNames(table)
            compare(keys.keycodeTostr(0x04), "甲")
            compare(keys.keycodeTostr(0x05), "B")
            compare(keys.keycodeTostr(0x06), "丙")
            compare(keys.keycodeTostr(0xF4), "MS-B5")
            compare(keys.keyCodeStr.length, keys.keyCode.length)
            compare(keys.strTokeycode("丙"), 0x06)
        }
    }
}
