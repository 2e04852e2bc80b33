// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.view
import io.github.ospra.ui

// The list of named profiles: new, import, delete, export and rename. The rows' rules and their
// stored form live in ProfileList; the ListModel mirrors it for the title drop-down.
Dialog {
    id: profile
    property var profileLang: ["config", "New", "Import", "Delete", "Export", "Standard"]
    property int profileNo: -1
    property ListModel profileDataModel0: ListModel {}
    property int currentRow: 0
    signal changeProfile(int tmpProfileNo)
    signal listViewFocus()

    ProfileList {
        id: rules
        onChanged: function(stored) {
            profile.mirror()
            UiView.updataNameList(2, stored)
        }
    }

    function mirror() {
        profileDataModel0.clear()
        for (var i = 0; i < rules.count; ++i)
            profileDataModel0.append({ textValue: rules.nameAt(i), profileNo: rules.numberAt(i) })
    }

    function init() {
        contextMenu.visible = false
        currentRow = rules.load(UiView.getNameList(2), profileNo)
        mirror()
        modifyProfileData(profile.profileLang[5], 0)
    }

    function isNameValid(name) { return rules.isNameValid(name) }
    function modifyProfileData(name, position) { return rules.rename(position, name) }
    function createProfileData() {
        var number = rules.append()
        if (number >= 0)
            currentRow = rules.count - 1
        return number
    }
    function deleteProfileData() {
        if (rules.remove(currentRow, rules.rowOfNumber(profileNo)))
            currentRow = Math.min(currentRow, rules.count - 1)
    }

    function newProfile() {
        profileFocus()
        var number = createProfileData()
        if (number >= 0)
            UiView.resetProfile(number)
    }

    function importProfile() {
        profileFocus()
        createProfileData()
        UiView.loadProfile(rules.numberAt(currentRow))
    }

    function profileMenuCmd(cmd) {
        contextMenu.visible = false
        if (cmd === 0)
            deleteProfileData()
        else if (cmd === 1)
            UiView.saveProfile(profileNo)
        else if (cmd === 2)
            importProfile()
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
            model: profile.profileDataModel0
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
