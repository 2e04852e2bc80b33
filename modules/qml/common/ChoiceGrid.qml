// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.ui

// A drop-down grid of choices (`code` and `slot` of its text). A click on any cell chooses the
// current cell, so a blank cell keeps the one chosen before.
DropDownGrid {
    id: grid
    property var choices: []
    property var texts: []
    signal chosen(var code, string text)

    // Cells are relabelled in place, so the current cell stays chosen across a language change.
    function relabel() {
        for (var i = 0; i < choices.length; ++i) {
            var cell = { textValue: String(texts[choices[i].slot]) }
            if (i < mdItems.count)
                mdItems.set(i, cell)
            else
                mdItems.append(cell)
        }
    }

    // Makes the cell that shows `code` current, or none: the field stays empty.
    function show(code) { currentSelect = Assignments.choiceOf(choices, code) }

    width: 107
    onChoicesChanged: relabel()
    onTextsChanged: relabel()
    // A blank cell while none is current leaves the function as it was.
    onBtnClick: {
        if (currentSelect >= 0)
            grid.chosen(choices[currentSelect].code, textValue)
    }
}
