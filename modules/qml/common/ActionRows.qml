// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// The macro's actions, numbered, each with its kind's picture; delays in ms.
ListView {
    signal rowPressed(int row)
    // A right click on a row, at this point of the list.
    signal menuAsked(point at)
    signal delayEditAsked(int row, Item rowItem, var delay)
    delegate: Rectangle {
        id: action
        required property int index
        required property int type
        required property var info
        readonly property ActionRows rows: action.ListView.view as ActionRows
        readonly property string shown: action.type === 0 ? action.info + " ms" : action.info
        width: action.rows.width
        height: 27
        color: action.ListView.isCurrentItem ? Look.colorOrange : "transparent"
        Text {
            x: 8
            width: 32
            anchors.verticalCenter: parent.verticalCenter
            text: action.index + 1
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
        }
        Image {
            x: 44
            anchors.verticalCenter: parent.verticalCenter
            source: Look.skinDir + "macros/" + ["macroKeyDelay", "macroKeyPress", "macroKeyRelease",
                                           "macroMousePress", "macroMouseRelease"][action.type] + ".png"
        }
        Text {
            x: 72
            anchors.verticalCenter: parent.verticalCenter
            text: action.shown
            font.family: Look.fontFamily
            font.pixelSize: Look.fontNormalSize
            color: Look.fontColor
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onPressed: function(mouse) {
                action.rows.rowPressed(action.index)
                if (mouse.button === Qt.RightButton)
                    action.rows.menuAsked(mapToItem(action.rows, mouse.x, mouse.y))
            }
            onDoubleClicked: {
                if (action.type === 0)
                    action.rows.delayEditAsked(action.index, action, action.info)
            }
        }
        TabStop {
            name: (action.index + 1) + " " + action.shown
            role: Accessible.ListItem
            onActivated: action.rows.currentIndex = action.index
        }
    }
}
