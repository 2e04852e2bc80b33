// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// A track with a 12 px handle. Values are handle positions in pixels, from 3 to width - 15.
// valueChange follows the handle while it is dragged; valueChangeDelay fires once a drag or a click
// has finished. The arrow keys move the handle as a short drag does: a stop on a scale, else a pixel.
Item {
    id: slider
    property int segment: 10
    property int segmentValue: 0
    property bool isScale: false
    property color colorS: Look.colorOrange
    property color trackColor: Look.colorGray1
    // The label the page shows for it, for assistive tools.
    property alias name: tabStop.name
    signal valueChange(int tmpValue)
    signal valueChangeDelay(int tmpValue)
    signal btnClick()
    signal dragSignal(bool isDrag)

    readonly property real span: width - 18
    readonly property real step: span / segment
    readonly property real minX: 3
    readonly property real maxX: width - 15

    function setRatioValue(ratio) {
        place(ratio)
        valueChange(handle.x)
    }

    // Moves the handle to `ratio` of the track (0 ... 1) without reporting a change.
    function place(ratio) { handle.x = Math.floor(span * ratio) + 4 }

    function setIndexValue(index, isSendSignal) {
        var x = step * index + 3
        handle.x = x
        segmentValue = index
        if (isSendSignal)
            valueChange(x)
    }

    function setValue(x) { handle.x = x }

    function clamp(x) { return Math.max(minX, Math.min(maxX, x)) }

    function stepBy(n) {
        move.stop()
        btnClick()
        dragSignal(true)
        if (isScale) {
            var i = Math.max(0, Math.min(segment, segmentValue + n))
            handle.x = 3 + step * i
            segmentValue = i
        } else {
            handle.x = clamp(handle.x + n)
            valueChange(handle.x)
        }
        valueChangeDelay(handle.x)
        dragSignal(false)
    }

    // The stop a click lands on: the first one at or right of the target.
    function clickStop(x) {
        for (var i = 0; i < segment; ++i) {
            if (x <= 3 + step * i)
                return i
        }
        return segment
    }

    // The stop a drag snaps to: the first one the handle has not passed by more than a pixel.
    function dragStop(x) {
        for (var i = 0; i < segment; ++i) {
            if (x <= 3 + step * i + 1)
                return i
        }
        return segment
    }

    height: 6

    Keys.onLeftPressed: stepBy(-1)
    Keys.onDownPressed: stepBy(-1)
    Keys.onRightPressed: stepBy(1)
    Keys.onUpPressed: stepBy(1)

    Rectangle {
        id: track
        anchors.fill: parent
        radius: 3
        color: slider.trackColor
    }

    Rectangle {
        id: fill
        width: handle.x + handle.width / 2
        height: parent.height
        radius: 3
        color: slider.colorS
    }

    MouseArea {
        id: trackArea
        anchors.fill: parent
        anchors.margins: -3
        onClicked: function(mouse) {
            slider.btnClick()
            var target = slider.clamp(mouse.x - 3 - 6)
            if (slider.isScale) {
                var i = slider.clickStop(target)
                target = 3 + slider.step * i
                slider.segmentValue = i
            }
            move.to = target
            move.restart()
        }
    }

    NumberAnimation {
        id: move
        target: handle
        property: "x"
        duration: 120
        easing.type: Easing.OutQuad
        onFinished: {
            slider.valueChange(handle.x)
            slider.valueChangeDelay(handle.x)
        }
    }

    Image {
        id: handle
        objectName: "handle"
        x: 3
        y: -3
        width: 12
        height: 12
        source: Look.sourceSlide

        MouseArea {
            id: handleArea
            anchors.fill: parent
            property real pressX
            property real startX
            onPressed: function(mouse) {
                move.stop()
                pressX = mapToItem(slider, mouse.x, mouse.y).x
                startX = handle.x
                slider.btnClick()
                slider.dragSignal(true)
            }
            onPositionChanged: function(mouse) {
                handle.x = slider.clamp(startX + mapToItem(slider, mouse.x, mouse.y).x - pressX)
                if (!slider.isScale)
                    slider.valueChange(handle.x)
            }
            onReleased: {
                if (slider.isScale) {
                    var i = slider.dragStop(handle.x)
                    handle.x = 3 + slider.step * i
                    slider.segmentValue = i
                }
                slider.valueChangeDelay(handle.x)
                slider.dragSignal(false)
            }
        }
    }

    TabStop {
        id: tabStop
        role: Accessible.Slider
    }
}
