// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import io.github.ospra.ui

// The window's backdrop: background, title bar and the logo in it. Both pictures are small 9-slice sources
// (their cells are laid out in art/window); what a repeating cell cannot carry is drawn here from
// primitives, so no window-sized bitmap stays decoded while the program idles in the tray.
Item {
    width: 1024
    height: 640

    // The base colour between the frame's top and bottom cells, which carry it themselves. The gradient
    // keeps the window's full height and is clipped to the band, so it joins the cells without a step.
    Item {
        y: 24
        width: parent.width
        height: parent.height - 24 - 48
        clip: true

        Rectangle {
            y: -parent.y
            width: parent.width
            height: 640
            gradient: Gradient {
                GradientStop { position: 0; color: "#16161a" }
                GradientStop { position: 1; color: "#08080a" }
            }
        }
    }

    BorderImage {
        source: Look.sourceBackground
        anchors.fill: parent
        border { left: 144; top: 24; right: 128; bottom: 48 }
        horizontalTileMode: BorderImage.Repeat
        verticalTileMode: BorderImage.Repeat
    }

    // The stage light behind the mouse and its two rings. Shapes paint straight onto the window: a
    // Rectangle ring would keep a bitmap as large as its circle.
    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: 512; centerY: 330; centerRadius: 300
                focalX: 512; focalY: 330
                GradientStop { position: 0; color: Qt.rgba(9 / 255, 52 / 255, 127 / 255, 0.55) }
                GradientStop { position: 0.6; color: Qt.rgba(9 / 255, 52 / 255, 127 / 255, 0.16) }
                GradientStop { position: 1; color: Qt.rgba(9 / 255, 52 / 255, 127 / 255, 0) }
            }
            PathAngleArc { centerX: 512; centerY: 330; radiusX: 300; radiusY: 300; sweepAngle: 360 }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: Qt.rgba(47 / 255, 99 / 255, 192 / 255, 0.35)
            strokeWidth: 1
            strokeStyle: ShapePath.DashLine
            dashPattern: [2, 6]
            capStyle: ShapePath.FlatCap
            PathAngleArc { centerX: 512; centerY: 330; radiusX: 212; radiusY: 212; sweepAngle: 360 }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: Qt.rgba(47 / 255, 99 / 255, 192 / 255, 0.35)
            strokeWidth: 1
            PathAngleArc { centerX: 512; centerY: 330; radiusX: 244; radiusY: 244; sweepAngle: 360 }
        }
    }

    // The rule above the bottom edge starts and ends inside the window, where no 9-slice cell can put it.
    Rectangle { x: 280; y: 596; width: 720; height: 1; color: "#2a2a2e" }

    BorderImage {
        source: Look.sourceTitleBar
        width: parent.width
        height: 72
        border { left: 424; right: 16 }
        horizontalTileMode: BorderImage.Repeat
    }
    // The blue rule on the band's edge is 2 px wide centred between pixel rows; a stroked path shares it
    // between them the same way at every device pixel ratio.
    Shape {
        anchors.fill: parent

        ShapePath {
            fillColor: "transparent"
            strokeColor: Look.colorBlue
            strokeWidth: 2
            capStyle: ShapePath.FlatCap
            startX: 560; startY: 47.5
            PathLine { x: 1000; y: 47.5 }
        }
    }

    Image { source: Look.sourceTitleLogo; x: 52; y: 24 }
}
