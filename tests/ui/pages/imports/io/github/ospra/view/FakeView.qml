// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick

// Stands in for the view (UiView): keeps settings in memory and records every call that would
// reach the mouse or change stored data.
QtObject {
    property var profile: ({})
    property var factory: ({})
    property var global: ({})
    // What the device check found the mouse to be.
    property var deviceCaps: ({})
    property var guns: []
    property var calls: []

    function record(name, args) {
        var c = calls.slice()
        c.push({ name: name, args: args })
        calls = c
    }
    function callsOf(name) { return calls.filter(function(c) { return c.name === name }) }
    function reset() { calls = [] }

    function getData(key, isRecovery) { return (isRecovery ? factory : profile)[key] }
    function setData(key, value) { profile[key] = value; record("setData", [key, value]) }
    function getDataList(key, isRecovery) {
        var v = (isRecovery ? factory : profile)[key]
        return v === undefined ? [] : v
    }
    function setDataList(key, list) { profile[key] = list; record("setDataList", [key, list]) }
    function getGlobalData(key) { return global[key] }
    function getGunData(index) { return index < guns.length ? guns[index] : [] }
    function mouseGetKeydefine(position, isRecovery) {
        var v = (isRecovery ? factory : profile)["mouseKeyMatrix/" + position]
        return v === undefined ? [0, 0, 0, 0] : v
    }
    function deleteMacroUpdateProfile(name) { record("deleteMacroUpdateProfile", [name]) }
}
