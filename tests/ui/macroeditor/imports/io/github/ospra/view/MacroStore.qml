// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick

// Stands in for the view (UiView): every macro the key panel sends to a slot recorded.
QtObject {
    property var uploads: []
    function saveMacro(slot, name) { uploads = uploads.concat([[slot, name]]); return true }
}
