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
        modifyProfileData(profileLang[5], 0)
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
    title: profileLang[0]
    popupOpen: contextMenu.visible
    onPressed: profileFocus()
    onCloseClicked: {
        profileFocus()
        visible = false
        menuUp.profileBtn.closeMenu()
    }

    Rectangle {
        x: 16
        y: 16
        width: 384
        height: 180
        color: Look.colorBlack

        ListView {
            id: rowsView
            objectName: "profileRows"
            width: parent.width
            height: Math.min(180, 27 * count)
            model: profile.profileDataModel0
            interactive: false
            delegate: Rectangle {
                id: row
                objectName: "profileRow" + index
                property bool editing: false
                width: rowsView.width
                height: 27
                color: profile.currentRow === index || area.containsMouse ? Look.colorOrange : Look.colorBlack

                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !row.editing
                    text: model.textValue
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
                    profile.modifyProfileData(editor.text, index)
                }
                Connections {
                    target: profile
                    function onListViewFocus() { row.finish() }
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: !row.editing
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onPressed: function(mouse) {
                        profile.profileFocus()
                        profile.currentRow = index
                        if (mouse.button === Qt.RightButton) {
                            var p = mapToItem(profile, mouse.x, mouse.y)
                            contextMenu.x = p.x
                            contextMenu.y = p.y
                            contextMenu.visible = true
                        }
                    }
                    onDoubleClicked: {
                        editor.text = model.textValue
                        row.editing = true
                        editor.forceActiveFocus()
                        editor.selectAll()
                    }
                }
                TabStop {
                    name: model.textValue
                    role: Accessible.ListItem
                    onActivated: profile.currentRow = index
                }
            }
        }
    }

    Row {
        x: 16
        y: 16 + 180 + 12
        spacing: 8
        TextButton { objectName: "profileNew"; width: 64; height: 24; normalColor: Look.colorGray0; border.color: Look.colorGray1; text: profileLang[1]; onClicked: profile.newProfile() }
        TextButton { objectName: "profileImport"; width: 64; height: 24; normalColor: Look.colorGray0; border.color: Look.colorGray1; text: profileLang[2]; onClicked: profile.importProfile() }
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
                width: 100
                height: 24
                color: entryArea.containsMouse ? Look.colorOrange : Look.colorGray1
                Text {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: profileLang[modelData]
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontNormalSize
                    color: Look.fontColor
                }
                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: profile.profileMenuCmd(index)
                }
                TabStop {
                    name: profileLang[modelData]
                    role: Accessible.MenuItem
                    onActivated: profile.profileMenuCmd(index)
                }
            }
        }
    }
}
