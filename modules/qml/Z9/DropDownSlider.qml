// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A field whose pop-up holds a slider. valueChange carries the handle position, not an index. From
// the keyboard: Space or Enter opens and closes it, the arrows move the slider while it is open.
Item {
    id: dropSlider
    property bool isDrop: false
    property string textValue
    property color borderColor: Look.colorGray1
    property color bgColor: Look.colorGray0
    property color sliderBgColor: Look.colorGray0
    property color sliderbarBg: Look.colorGray1
    property alias sliderControl: slider
    property int horizontalOffset: 0
    signal btnClick()
    signal valueChange(int index)
    signal dragSignal(bool isDrag)

    function close() {
        isDrop = false
        popup.close()
    }

    function closeMenu() {
        if (isDrop)
            close()
    }

    function setValue(ratio) { slider.setRatioValue(ratio) }

    height: 24
    z: popup.visible ? 100 : 0

    Keys.onEscapePressed: function(event) {
        event.accepted = isDrop
        if (isDrop)
            close()
    }
    Keys.forwardTo: isDrop ? [slider] : []

    DropField {
        id: field
        objectName: "field"
        width: parent.width
        text: dropSlider.textValue
        isOpen: dropSlider.isDrop
        color: dropSlider.bgColor
        border.color: dropSlider.borderColor
        horizontalOffset: dropSlider.horizontalOffset
        onClicked: {
            dropSlider.btnClick()
            if (popup.moving)
                return
            if (dropSlider.isDrop) {
                dropSlider.close()
            } else {
                dropSlider.isDrop = true
                popup.open()
            }
        }
        onActivated: clicked()
    }

    DropPopup {
        id: popup
        objectName: "popup"
        y: 24
        width: parent.width
        height: 24

        Rectangle {
            width: popup.width
            height: 24
            color: dropSlider.sliderBgColor

            SliderButton {
                id: slider
                objectName: "slider"
                width: parent.width - 16
                anchors.centerIn: parent
                trackColor: dropSlider.sliderbarBg
                onValueChange: function(tmpValue) { dropSlider.valueChange(tmpValue) }
                onDragSignal: function(isDrag) { dropSlider.dragSignal(isDrag) }
            }
        }
    }
}
