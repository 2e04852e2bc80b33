import QtQuick

// The window's backdrop: background, title bar and the logo in it.
Item {
    width: 1024
    height: 640

    Image { source: sourceBackground; anchors.fill: parent }
    Image { source: sourceTitleBar; x: 0; y: 0 }
    Image { source: sourceTitleLogo; x: 52; y: 24 }
}
