// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// The stored profiles, one row each; a double click renames a row in place.
ListView {
    required property int currentRow
    signal rowPressed(int row)
    // A right click on a row, at this point of the list.
    signal menuAsked(point at)
    signal rowRenamed(string name, int row)
    signal rowActivated(int row)
    // A row being renamed takes what was typed.
    signal editsEnd()
    interactive: false
    delegate: Rectangle {
        id: row
        required property int index
        required property string textValue
        readonly property ProfileRows rows: row.ListView.view as ProfileRows
        objectName: "profileRow" + row.index
        property bool editing: false
        width: row.rows.width
        height: 27
        color: row.rows.currentRow === row.index || area.containsMouse ? Look.colorOrange : Look.colorBlack

        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: !row.editing
            text: row.textValue
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
        }
        TextInput {
            id: editor
            objectName: "profileEditor"
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            visible: row.editing
            maximumLength: 20
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
            selectionColor: Look.colorGray1
            Keys.onReturnPressed: row.finish()
            Keys.onEnterPressed: row.finish()
        }
        function finish() {
            if (!editing)
                return
            editing = false
            row.rows.rowRenamed(editor.text, row.index)
        }
        Connections {
            target: row.rows
            function onEditsEnd() { row.finish() }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            enabled: !row.editing
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onPressed: function(mouse) {
                row.rows.rowPressed(row.index)
                if (mouse.button === Qt.RightButton)
                    row.rows.menuAsked(mapToItem(row.rows, mouse.x, mouse.y))
            }
            onDoubleClicked: {
                editor.text = row.textValue
                row.editing = true
                editor.forceActiveFocus()
                editor.selectAll()
            }
        }
        TabStop {
            name: row.textValue
            role: Accessible.ListItem
            onActivated: row.rows.rowActivated(row.index)
        }
    }
}
