import QtQuick
import Ospra.Backend
import "../Z9"

// The polling rate: a choice is stored and sent at once.
Rectangle {
    id: box
    property string label
    property alias list: rateList
    signal fieldPressed()

    function init(isSendData) {
        var index = parseInt(ui_View.getData("mouse/reportRate", false), 10)
        rateList.currentSelect = index >= 0 && index < rateList.count ? index : rateList.count - 1
        if (isSendData)
            ui_View.mouseSetReportRate(ReportRates.interval(rateList.currentSelect))
    }

    width: 232
    height: 42
    color: colorBlack

    Text {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        text: box.label
        font.family: fontFamily
        font.pixelSize: fontMiddleSize
        color: fontColor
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
        onValueChange: function(index) {
            ui_View.setData("mouse/reportRate", index)
            ui_View.mouseSetReportRate(ReportRates.interval(index))
        }
    }
}
