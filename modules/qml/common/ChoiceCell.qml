// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A cell of a group of radio buttons, its button centred on the cell's height.
Item {
    id: cell
    property alias radio: radio
    signal picked(int index)
    width: radio.width
    height: 24
    RadioButton {
        id: radio
        anchors.verticalCenter: parent.verticalCenter
        onBtnClick: function(i) { cell.picked(i) }
    }
}
