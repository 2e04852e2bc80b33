// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for ProfileArea: reads and writes the stand-in view's profile, key by key, and records
// each save (what would go to the mouse and then be stored) as a "save" call of the view.
QtObject {
    enum Kind { Buttons, Dpi, ReportRate, Lighting, System }
    property int kind: 0
    property bool modified: false
    property bool storedChanged: false
    signal reloadWanted()
    signal saveWanted()

    function value(key, factory) { return UiView.getData(key, factory === true) }
    function list(key, factory) { return UiView.getDataList(key, factory === true) }
    function shows(key) { }
    function saveValues(values) {
        UiView.record("save", [values])
        for (var key in values)
            UiView.profile[key] = values[key]
        modified = false
        return true
    }
}
