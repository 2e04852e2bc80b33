// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.ui

// A group of radio buttons for a list of choices (`code` and `slot` of its text). Choosing one
// clears the others of the group only.
Grid {
    id: radios
    property var choices: []
    property var texts: []
    property int cellWidth: 0
    signal chosen(var code, string text)

    // Selects the choice that shows `code`, or none.
    function show(code) {
        var shown = Assignments.choiceOf(choices, code)
        for (var i = 0; i < buttons.count; ++i)
            (buttons.itemAt(i) as ChoiceCell).radio.isSelect = i === shown
    }

    // Clears the other choices and tells which one was chosen.
    function choose(index, text) {
        for (var j = 0; j < buttons.count; ++j) {
            if (j !== index)
                (buttons.itemAt(j) as ChoiceCell).radio.isSelect = false
        }
        chosen(choices[index].code, text)
    }

    Repeater {
        id: buttons
        model: radios.choices.length
        delegate: ChoiceCell {
            id: cell
            required property int index
            // The repeater places its cells on the group.
            readonly property ChoiceRadios group: cell.parent as ChoiceRadios
            width: cell.group.cellWidth > 0 ? cell.group.cellWidth : cell.radio.width
            radio.objectName: "choice" + cell.index
            radio.index: cell.index
            radio.textValue: cell.group.texts[cell.group.choices[cell.index].slot]
            onPicked: function(i) { cell.group.choose(i, cell.radio.textValue) }
        }
    }
}
