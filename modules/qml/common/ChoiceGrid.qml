import QtQuick
import "../Z9"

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

    width: 107
    onChoicesChanged: relabel()
    onTextsChanged: relabel()
    onBtnClick: grid.chosen(choices[currentSelect].code, textValue)
}
