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
            buttons.itemAt(i).radio.isSelect = i === shown
    }

    Repeater {
        id: buttons
        model: radios.choices.length
        delegate: Item {
            property alias radio: radio
            width: radios.cellWidth > 0 ? radios.cellWidth : radio.width
            height: 24
            RadioButton {
                id: radio
                objectName: "choice" + model.index
                anchors.verticalCenter: parent.verticalCenter
                index: model.index
                textValue: radios.texts[radios.choices[model.index].slot]
                onBtnClick: function(i) {
                    for (var j = 0; j < buttons.count; ++j) {
                        if (j !== i)
                            buttons.itemAt(j).radio.isSelect = false
                    }
                    radios.chosen(radios.choices[i].code, textValue)
                }
            }
        }
    }
}
