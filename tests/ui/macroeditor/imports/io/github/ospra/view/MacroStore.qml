// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick

// Stands in for the view 's macro library (UiView): macro files and the name list in memory, and
// every macro sent to a slot recorded.
QtObject {
    property var files: ({})
    property var nameList: []
    property var uploads: []
    // What the next file chosen for import holds; null when the user cancels or it is no macro.
    property var importFile: null

    function getNameList(type) { return nameList }
    function updataNameList(type, names) { nameList = names; return true }
    function createMacroIni(name, index) { files[name] = ["1"]; return true }
    function saveMacroIni(name, events, repeat) {
        if (!(name in files))
            return false
        files[name] = events.concat([String(repeat)])
        return true
    }
    function loadMacroIni(name) { return name in files ? files[name].slice() : [] }
    function deleteMacroIni(name) { delete files[name]; return true }
    function loadMacroFile(name) {
        if (importFile === null)
            return false
        files[name] = importFile
        return true
    }
    function saveMacroFile(name) { }
    function saveMacro(slot, name) { uploads = uploads.concat([[slot, name]]); return true }
}
