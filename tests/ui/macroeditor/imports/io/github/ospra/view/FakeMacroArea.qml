// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend

// Stands in for MacroArea: the names in memory, the selected macro's events in a real event list, and
// every call that would reach the library or the mouse written down.
QtObject {
    id: area
    property var names: []
    property int currentRow: -1
    readonly property string currentName: currentRow >= 0 && currentRow < names.length ? names[currentRow] : ""
    readonly property MacroEvents actions: MacroEvents {
        onEventsChanged: area.modified = !area.loading
    }
    property int repeat: 1
    property bool modified: false
    property bool loading: false
    property var calls: []

    signal saveFinished()
    signal saveFailed()
    signal macroDeleted(string name)
    signal macroRenamed(string oldName, string newName)

    function record(name, args) { calls = calls.concat([{ name: name, args: args }]) }
    function callsOf(name) { return calls.filter(function(c) { return c.name === name }).map(function(c) { return c.args }) }

    // What the test stores: names, and the selected row's events.
    function show(list, row, events) {
        loading = true
        names = list
        currentRow = row
        actions.load(events)
        loading = false
        modified = false
        calls = []
    }

    function revert() { record("revert", []) }
    function select(row) { record("select", [row]); currentRow = row }
    function setRepeat(text) { record("setRepeat", [text]); repeat = parseInt(text, 10); modified = true }
    function save() {
        record("save", [currentName, actions.stored(), repeat])
        modified = false
        return true
    }
    function addMacro() { record("addMacro", []); return true }
    function importMacro() { record("importMacro", []); return true }
    function exportMacro(row) { record("exportMacro", [row]); return true }
    function deleteMacro(row) {
        record("deleteMacro", [row])
        macroDeleted(names[row])
        return true
    }
    function rename(row, name) {
        record("rename", [row, name])
        macroRenamed(names[row], name)
        return true
    }
}
