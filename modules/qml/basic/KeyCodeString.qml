// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend

// HID usage <-> key name, for the pages. The usages come from the program's key-name table; the
// names are replaced by the "keyCode" language table.
QtObject {
    property var keyCode: KeyNames.usages
    property var keyCodeStr: KeyNames.names

    function strTokeycode(str) {
        var i = keyCodeStr.indexOf(str)
        return i < 0 ? 0 : keyCode[i]
    }

    function keycodeTostr(keycode) {
        var i = keyCode.indexOf(keycode)
        return i < 0 ? "" : keyCodeStr[i]
    }

    function setNames(table) { keyCodeStr = TextTables.merged(KeyNames.names, table) }
}
