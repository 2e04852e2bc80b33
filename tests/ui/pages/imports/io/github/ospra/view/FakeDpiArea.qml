// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Stands in for DpiArea: shows the stand-in view's profile and records each save as a "save" call
// of the view.
QtObject {
    property var values: []
    property int stageCount: 0
    property int stagesInUse: 0
    property int minDpi: 0
    property int maxDpi: 0
    property int dpiStep: 1
    property bool modified: false
    property bool storedChanged: false
    property bool loading: false
    signal valuesReplaced()

    onStagesInUseChanged: if (!loading) modified = true

    function revert() {
        loading = true
        minDpi = UiView.deviceCaps.minDpi
        maxDpi = UiView.deviceCaps.maxDpi
        dpiStep = UiView.deviceCaps.dpiStep
        stageCount = UiView.profile["mouse/dpiCount"]
        stagesInUse = UiView.profile["mouse/currentDpiCount"]
        values = UiView.profile["mouse/dpiValueArray"].slice()
        loading = false
        modified = false
        valuesReplaced()
    }
    function setValue(stage, dpi) {
        var v = values.slice()
        v[stage] = dpi
        values = v
        modified = true
    }
    function takeFactoryValues() {
        values = UiView.factory["mouse/dpiValueArray"].slice()
        modified = true
        valuesReplaced()
    }
    function save() {
        UiView.record("save", [values, stagesInUse])
        modified = false
        return true
    }
}
