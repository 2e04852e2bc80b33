// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.view
import io.github.ospra.ui

// The list of named profiles (ProfileListArea): new, import, delete, export and rename of the row
// chosen here. The title's drop-down takes a list model of its own, which mirrors the rows.
Dialog {
    id: profile
    property var profileLang: ["config", "New", "Import", "Delete", "Export", "Standard"]
    readonly property ProfileListArea profiles: area
    property ListModel profileDataModel0: ListModel {}
    property int currentRow: 0
    signal listViewFocus()

    ProfileListArea {
        id: area
        onRowsChanged: profile.mirror()
    }

    function mirror() {
        profileDataModel0.clear()
        for (var i = 0; i < area.rows.count; ++i)
            profileDataModel0.append({ textValue: area.rows.nameAt(i), profileNo: area.rows.numberAt(i) })
    }

    // The first row carries the language's name for the standard profile.
    function init() {
        contextMenu.visible = false
        area.revert()
        currentRow = Math.max(0, area.activeRow)
        area.rename(0, profile.profileLang[5])
    }

    function modifyProfileData(name, position) { return area.rename(position, name) }

    function choose(row) {
        if (row >= 0)
            currentRow = row
    }

    function newProfile() {
        profileFocus()
        choose(area.addProfile())
    }

    function importProfile() {
        profileFocus()
        choose(area.importProfile())
    }

    function profileMenuCmd(cmd) {
        contextMenu.visible = false
        if (cmd === 0) {
            if (area.deleteProfile(currentRow))
                currentRow = Math.min(currentRow, area.rows.count - 1)
        } else if (cmd === 1) {
            area.exportProfile(currentRow)
        } else if (cmd === 2) {
            importProfile()
        }
    }

    function profileFocus() {
        listViewFocus()
        contextMenu.visible = false
    }

    width: 415
    height: 288
    title: profile.profileLang[0]
    popupOpen: contextMenu.visible
    onPressed: profileFocus()
    onListViewFocus: rowsView.editsEnd()
    onCloseClicked: {
        profileFocus()
        visible = false
    }

    Rectangle {
        x: 16
        y: 16
        width: 384
        height: 180
        color: Look.colorBlack

        ProfileRows {
            id: rowsView
            objectName: "profileRows"
            width: parent.width
            height: Math.min(180, 27 * count)
            model: area.rows
            currentRow: profile.currentRow
            onRowPressed: function(row) {
                profile.profileFocus()
                profile.currentRow = row
            }
            onMenuAsked: function(at) {
                var p = rowsView.mapToItem(profile, at.x, at.y)
                contextMenu.x = p.x
                contextMenu.y = p.y
                contextMenu.visible = true
            }
            onRowRenamed: function(name, row) { profile.modifyProfileData(name, row) }
            onRowActivated: function(row) { profile.currentRow = row }
        }
    }

    Row {
        x: 16
        y: 16 + 180 + 12
        spacing: 8
        TextButton { objectName: "profileNew"; width: fittingWidth; height: 24; normalColor: Look.colorGray0; border.color: Look.colorGray1; text: profile.profileLang[1]; onClicked: profile.newProfile() }
        TextButton { objectName: "profileImport"; width: fittingWidth; height: 24; normalColor: Look.colorGray0; border.color: Look.colorGray1; text: profile.profileLang[2]; onClicked: profile.importProfile() }
    }

    Column {
        id: contextMenu
        objectName: "profileMenu"
        parent: profile
        visible: false
        z: 20
        width: 100
        Repeater {
            model: [3, 4]
            delegate: Rectangle {
                id: entry
                required property int index
                required property int modelData
                // The menu's column sits on the dialog.
                readonly property Profile dialog: entry.parent.parent as Profile
                width: 100
                height: 24
                color: entryArea.containsMouse ? Look.colorOrange : Look.colorGray1
                Text {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.dialog.profileLang[entry.modelData]
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontNormalSize
                    color: Look.fontColor
                }
                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: entry.dialog.profileMenuCmd(entry.index)
                }
                TabStop {
                    name: entry.dialog.profileLang[entry.modelData]
                    role: Accessible.MenuItem
                    onActivated: entry.dialog.profileMenuCmd(entry.index)
                }
            }
        }
    }
}
