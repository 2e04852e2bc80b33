// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A small integer field. Leaving it always leaves a number in range: empty or below 1 gives "0",
// above maxValue gives maxValue.
Item {
    id: rectInput
    property int maxValue: 255
    property int minValue: 0
    property alias textValue: field.text
    property alias txtInput: field
    // The label the page shows beside the field, for assistive tools.
    property string name
    signal endInputSignal()
    signal inputSignal()

    function closeFocus() {
        if (field.activeFocus) {
            field.deselect()
            field.focus = false
        }
    }

    width: 48
    height: 20

    TextInput {
        id: field
        anchors.centerIn: parent
        width: parent.width
        horizontalAlignment: TextInput.AlignHCenter
        text: "0"
        maximumLength: 4
        selectByMouse: true
        validator: IntValidator { bottom: rectInput.minValue; top: rectInput.maxValue }
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        color: Look.fontColor
        selectionColor: Look.colorOrange
        activeFocusOnTab: !readOnly
        Accessible.role: Accessible.EditableText
        Accessible.name: rectInput.name

        Keys.onReturnPressed: focus = false
        Keys.onEnterPressed: focus = false

        onActiveFocusChanged: {
            if (activeFocus) {
                // Typing replaces the number rather than adding digits to it.
                selectAll()
                rectInput.inputSignal()
                return
            }
            var value = parseInt(text, 10)
            if (isNaN(value) || value < 1)
                text = "0"
            else if (value > rectInput.maxValue)
                text = String(rectInput.maxValue)
            rectInput.endInputSignal()
        }
    }

    FocusRing { shown: field.activeFocus }
}
