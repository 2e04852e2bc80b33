// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.ui

// Makes its parent control reachable from the keyboard: a Tab stop over the control that Space and
// Enter activate, the focus mark while it has the focus, and the role and name assistive tools read.
Item {
    id: stop
    property string name
    property int role: Accessible.Button
    // For check boxes and radio buttons.
    property bool checked: false
    signal activated()

    // A capture box started from the keyboard must not take the key that started it: the root
    // hears that this activation came from a key.
    function activateByKey() {
        Look.activatingByKey = true
        activated()
        Look.activatingByKey = false
    }

    objectName: "tabStop"
    anchors.fill: parent
    activeFocusOnTab: true

    Accessible.role: role
    Accessible.name: name
    Accessible.focusable: true
    Accessible.focused: activeFocus
    Accessible.checkable: role === Accessible.CheckBox || role === Accessible.RadioButton
    Accessible.checked: checked
    Accessible.onPressAction: activated()
    Accessible.onToggleAction: activated()

    Keys.onSpacePressed: activateByKey()
    Keys.onReturnPressed: activateByKey()
    Keys.onEnterPressed: activateByKey()

    FocusRing {
        shown: stop.activeFocus
        inside: stop.role === Accessible.ListItem
    }
}
