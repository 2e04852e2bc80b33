import QtQuick
import "../basic"

// The recoil editor as far as the main window uses it. The recoil page replaces it.
Dialog {
    id: gunControl
    property var gunControlLang: ["Gun editor"]

    function init() { }
    function resetData() { }
    function gunControlFocus() { }

    width: 640
    height: 448
    title: gunControlLang[0]
    onPressed: gunControlFocus()
    onCloseClicked: {
        visible = false
        gunControlFocus()
    }
}
