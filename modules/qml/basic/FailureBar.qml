// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.view
import io.github.ospra.ui

// The last failure, in one sentence, until the person puts it away with its button or Esc: the
// notice that said it too may have vanished unread, or found neither a tray nor a notification
// service to show it.
Rectangle {
    id: bar
    visible: UiView.failure !== ""
    height: Math.max(36, sentence.implicitHeight + 16)
    color: Look.colorGray0
    border.width: 1
    border.color: Look.colorOrange

    Accessible.role: Accessible.AlertMessage
    Accessible.name: UiView.failure

    // Nothing under the bar lights up or takes a click.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    Text {
        id: sentence
        objectName: "failureText"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: dismiss.x - x - 16
        text: UiView.failure
        wrapMode: Text.Wrap
        font.family: Look.fontFamily
        font.pixelSize: Look.fontMiddleSize
        color: Look.fontColor
    }

    TitleButton {
        id: dismiss
        objectName: "failureDismiss"
        x: bar.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        normal: Look.sourceCloseBtn
        hovered: Look.sourceCloseBtnH
        name: UiCtl.windowTexts[15]
        onClicked: UiView.dismissFailure()
    }
}
