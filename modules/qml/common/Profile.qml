import QtQuick
import "../basic"

// The profile dialog as far as the main window uses it: the list of profiles that the title
// drop-down shows, and the switch signal. The profile page replaces it.
Dialog {
    id: profile
    property var profileLang: ["config", "New", "Import", "Delete", "Export", "Standard"]
    property int profileNo: -1
    property ListModel profileDataModel0: ListModel {}
    signal changeProfile(int tmpProfileNo)

    // Stored rows are the name followed directly by the profile number as one digit.
    function init() {
        var list = ui_View.getNameList(2)
        if (list.length === 2 && list[1] === "loaderfenwyk")
            list.pop()
        profileDataModel0.clear()
        for (var i = 0; i < list.length; ++i) {
            var entry = String(list[i])
            profileDataModel0.append({ textValue: entry.slice(0, -1),
                                       profileNo: parseInt(entry.slice(-1), 10) })
        }
        if (profileDataModel0.count > 0)
            profileDataModel0.setProperty(0, "textValue", profileLang[5])
    }
    function profileFocus() { }

    width: 415
    height: 288
    title: profileLang[0]
    onPressed: profileFocus()
    onCloseClicked: {
        visible = false
        profileFocus()
    }
}
