// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// The front view of the mouse with a numbered tag for each shown button. A tag opens the
// assignment dialog for its button.
Item {
    id: mousePicture
    property int keyCount: 8
    property int selectKey: -1
    // The key panel's row name prefix, which names the tags for assistive tools.
    property string tagPrefix: "Key"
    signal btnClick()
    signal keyChosen(int index)

    readonly property string mouseDir: Look.skinDir + "mouse/"
    // Where each button's image sits on the window.
    readonly property var buttonPlaces: [Qt.point(370, 132), Qt.point(562, 132), Qt.point(512, 104),
                                         Qt.point(368, 316), Qt.point(368, 374), Qt.point(515, 295),
                                         Qt.point(515, 335), Qt.point(368, 229)]
    // Tags stand beside their buttons, outside the mouse's outline.
    readonly property var tagPlaces: [Qt.point(270, 132), Qt.point(706, 132), Qt.point(600, 80),
                                      Qt.point(270, 320), Qt.point(270, 378), Qt.point(706, 295),
                                      Qt.point(706, 335), Qt.point(270, 229)]


    Image {
        id: front
        anchors.horizontalCenter: parent.horizontalCenter
        y: 110
        source: mousePicture.mouseDir + "MouseFront.png"
    }

    Repeater {
        model: mousePicture.buttonPlaces.length
        delegate: Item {
            id: button
            required property int index
            // The picture this button belongs to: the repeater places its buttons on it.
            readonly property Mouse picture: button.parent as Mouse
            readonly property bool lit: button.picture.selectKey === button.index || tagArea.containsMouse
            visible: button.index < button.picture.keyCount
            anchors.fill: parent

            Image {
                x: button.picture.buttonPlaces[button.index].x
                y: button.picture.buttonPlaces[button.index].y
                source: button.picture.mouseDir + "Mouse" + button.index + (button.lit ? "S" : "") + ".png"
            }

            Rectangle {
                objectName: "tag" + button.index
                Accessible.role: Accessible.Button
                Accessible.name: button.picture.tagPrefix + " " + (button.index + 1)
                x: button.picture.tagPlaces[button.index].x
                y: button.picture.tagPlaces[button.index].y
                width: 48
                height: 24
                color: button.lit ? Look.colorOrange : Look.colorGray0
                border.width: button.lit ? 0 : 1
                border.color: Look.colorGray1

                Text {
                    anchors.centerIn: parent
                    text: button.index + 1
                    font.family: Look.fontFamily
                    font.pixelSize: Look.fontMiddleSize
                    color: Look.fontColor
                }
                MouseArea {
                    id: tagArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        button.picture.selectKey = button.index
                        button.picture.btnClick()
                        button.picture.keyChosen(button.index)
                    }
                }
            }
        }
    }
}
