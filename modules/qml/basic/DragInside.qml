// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Drags `target` by the pointer, never letting any part of it leave its parent.
MouseArea {
    property Item target

    anchors.fill: parent
    drag.target: target
    drag.threshold: 0
    drag.minimumX: 0
    drag.minimumY: 0
    drag.maximumX: target && target.parent ? target.parent.width - target.width : 0
    drag.maximumY: target && target.parent ? target.parent.height - target.height : 0
}
