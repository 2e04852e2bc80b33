import QtQuick
import "../basic"

// The pointer settings dialog as far as the main window uses it. The system page replaces it.
Dialog {
    id: systemSetting
    property var systemSettingLang: ["System Setting"]

    function init(isSendData, isRecovery) { }
    function systemSettingFocus() { }

    width: 416
    height: 312
    title: systemSettingLang[0]
    onPressed: systemSettingFocus()
    onCloseClicked: visible = false
}
