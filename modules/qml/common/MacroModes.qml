// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// How a macro runs: one of three modes, the first chosen at the start.
Column {
    property int mode: 0
    required property var texts
    signal picked(int mode)
    function choose(m) {
        for (var j = 0; j < modeRadios.count; ++j)
            (modeRadios.itemAt(j) as ChoiceCell).radio.isSelect = j === m
        mode = m
    }
    Repeater {
        id: modeRadios
        model: 3
        delegate: ChoiceCell {
            id: cell
            required property int index
            // The repeater places its cells on the column.
            readonly property MacroModes modes: cell.parent as MacroModes
            width: 340
            radio.objectName: "macroMode" + cell.index
            radio.index: cell.index
            radio.isSelect: cell.index === 0
            radio.textValue: cell.modes.texts[cell.index]
            onPicked: function(i) {
                cell.modes.choose(i)
                cell.modes.picked(i)
            }
        }
    }
}
