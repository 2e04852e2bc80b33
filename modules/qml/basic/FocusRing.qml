// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// The keyboard focus mark while `shown`: an orange outline with a thin light line inside it, which
// stays visible on the orange of a current row. Rows inside a clipped list take it inside their edges.
Rectangle {
    property bool shown: false
    property bool inside: false

    anchors.fill: parent
    anchors.margins: inside ? 0 : -2
    color: "transparent"
    border.width: 2
    border.color: Look.colorOrange
    visible: shown

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "transparent"
        border.width: 1
        border.color: Look.fontColor
    }
}
