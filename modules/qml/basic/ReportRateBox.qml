// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.view
import io.github.ospra.ui

// The polling rate: a choice is stored and sent at once, and a rate another program stores shows.
Rectangle {
    id: box
    property string label
    property alias list: rateList
    signal fieldPressed()

    // Shows what the profile stores.
    function init() {
        rate.revert()
        rateList.currentSelect = rate.row
    }

    ReportRateArea {
        id: rate
        onRowChanged: rateList.currentSelect = rate.row
    }

    width: 232
    height: 42
    color: Look.colorBlack

    Text {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        text: box.label
        font.family: Look.fontFamily
        font.pixelSize: Look.fontMiddleSize
        color: Look.fontColor
    }

    DropDownList {
        id: rateList
        objectName: "reportRateList"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 120
        count: mdItems.count
        Component.onCompleted: {
            var rows = ReportRates.rows
            for (var i = 0; i < rows.length; ++i)
                mdItems.append({ textValue: rows[i] })
        }
        onBtnClick: box.fieldPressed()
        onValueChange: function(index) { rate.choose(index) }
    }
}
