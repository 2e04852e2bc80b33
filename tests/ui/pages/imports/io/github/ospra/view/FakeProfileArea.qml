// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for ProfileArea: reads and writes the stand-in view's profile, key by key.
QtObject {
    property bool unsaved: false
    property bool storedChanged: false
    signal reloadWanted()

    function value(key, factory) { return UiView.getData(key, factory === true) }
    function list(key, factory) { return UiView.getDataList(key, factory === true) }
    function shows(key) { }
    function merged(key, wanted) { return wanted }
    function save(values) {
        for (var key in values)
            UiView.setData(key, values[key])
    }
}
