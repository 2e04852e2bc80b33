// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// Framed like the window's help menu, so that it stands out from the black lists it opens on.
Rectangle {
    id: menu
    property var entries: []
    signal chosen(int cmd)
    visible: false
    z: 20
    height: entries.length * 24 + 2
    color: Look.colorGray0
    border.width: 1
    border.color: Look.colorGray1
    Column {
        x: 1
        y: 1
        Repeater {
            model: menu.entries
            MenuEntry {
                id: entry
                required property int index
                required property string modelData
                // The entries' column sits on the menu.
                readonly property PopupMenu menu: entry.parent.parent as PopupMenu
                width: entry.menu.width - 2
                normalColor: Look.colorGray0
                text: entry.modelData
                onClicked: entry.menu.chosen(entry.index)
            }
        }
    }
}
