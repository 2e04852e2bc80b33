// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A clipped pop-up whose content slides down when opened and back up when closed. It takes no input
// while closed.
Item {
    id: popup
    property real travel: height
    property int duration: 180
    property bool isOpen: false
    readonly property bool moving: slideAnimation.running
    default property alias content: slide.data
    signal closed()

    function open() {
        isOpen = true
        slideAnimation.to = 0
        slideAnimation.restart()
    }

    function close() {
        isOpen = false
        slideAnimation.to = -travel
        slideAnimation.restart()
    }

    clip: true
    visible: isOpen || moving

    Item {
        id: slide
        width: popup.width
        height: popup.travel
        y: -popup.travel
    }

    NumberAnimation {
        id: slideAnimation
        target: slide
        property: "y"
        duration: Math.max(0, popup.duration)
        easing.type: Easing.OutQuad
        onFinished: {
            if (!popup.isOpen)
                popup.closed()
        }
    }
}
