// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// One stage's column: an upright slider over the whole column and the value it stands for.
Item {
    id: stage
    property string dpiValue: "2000"
    property alias slider: slider
    property alias sliderName: slider.objectName
    property alias name: slider.name
    property alias colour: slider.colorS
    signal pressed()
    signal moved(int x)
    signal released(int x)
    y: 44
    width: 12
    height: 176

    SliderButton {
        id: slider
        width: 176
        x: (stage.width - width) / 2
        y: (stage.height - height) / 2
        rotation: 270
        onBtnClick: stage.pressed()
        onValueChange: function(x) { stage.moved(x) }
        onValueChangeDelay: function(x) { stage.released(x) }
    }
}
