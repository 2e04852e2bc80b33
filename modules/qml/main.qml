import QtQuick

// The window's root: the backend calls these functions by name.
Rectangle {
    id: root
    width: 1024
    height: 640
    color: "#2b2c30"
    radius: 8

    property bool running: false
    property int protectTime: 0
    property int currentDpi: -1

    function initUI() { running = false }
    function run() { running = true }
    function setProtectUI(busyTime) { protectTime = busyTime }
    function setCurrentDPI(dpiValue) { currentDpi = dpiValue }
    function detectKeyboard(isDown, usage) { }
    function detectMouse(isDown, code, x, y) { }

    Text {
        anchors.centerIn: parent
        color: "#e1e1e1"
        font.pixelSize: 28
        text: root.running ? "BRENTAL OSPRA MOUSE Q880" : ""
    }

    // Drag on an empty area moves the frameless window.
    MouseArea {
        anchors.fill: parent
        property point pressed
        onPressed: function(mouse) { pressed = Qt.point(mouse.x, mouse.y) }
        onPositionChanged: function(mouse) {
            ui_Ctl.onXChanged(mouse.x - pressed.x)
            ui_Ctl.onYChanged(mouse.y - pressed.y)
        }
        onDoubleClicked: ui_Ctl.onMinimize()
    }

    Text {
        anchors { top: parent.top; right: parent.right; margins: 12 }
        color: "#e1e1e1"
        font.pixelSize: 20
        text: "\u2715"
        MouseArea { anchors.fill: parent; onClicked: ui_Ctl.onClose() }
    }
}
