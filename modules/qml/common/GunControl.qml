// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import io.github.ospra.backend
import io.github.ospra.view
import io.github.ospra.ui

// The recoil editor: which three of the six stored guns sit in the mouse's slots, and each gun's
// vertical compensation, fire period and shot count. Every edit is stored at once; the mouse gets
// the slots only when the dialog closes after a change. The arithmetic lives in RecoilRules.
Dialog {
    id: gunControl
    property var gunControlLang: ["Gun editor", "Gun", "Select gun", "Cursor Adjust", "X Axis", "Y axis",
                                  "Fire adjust", "Rate", "Times", "Endless"]
    property alias gunNumberModel: gunNumberModel
    property int selectGun1: 0
    property int selectGun2: 1
    property int selectGun3: 2
    property bool isSave: false
    // The mouse has the recoil slots.
    property bool isGun: true
    readonly property int current: gunList.currentIndex
    property string rateText: RecoilRules.periodText(10)

    function selectedGuns() { return [selectGun1, selectGun2, selectGun3] }

    function setSelected(guns) {
        selectGun1 = guns[0]
        selectGun2 = guns[1]
        selectGun3 = guns[2]
        UiView.setGlobalData(SettingsKeys.selectGun, guns)
    }

    function init() {
        slotRows.clear()
        for (var s = 1; s <= 3; ++s)
            slotRows.append({ textValue: gunControl.gunControlLang[1] + s })
        gunNumberModel.clear()
        for (var i = 0; i < 6; ++i)
            gunNumberModel.append(RecoilRules.gunRow(i, UiView.getGunData(i)))
        var guns = RecoilRules.selectedGuns(UiView.getGlobalData(SettingsKeys.selectGun))
        selectGun1 = guns[0]
        selectGun2 = guns[1]
        selectGun3 = guns[2]
        slotList.currentSelect = 0
        gunList.currentIndex = selectGun1
        loadGunData(selectGun1)
    }

    function loadGunData(index) {
        var gun = gunNumberModel.get(index)
        xField.textValue = gun.gunX
        yField.textValue = gun.gunY
        target.placeDot(Number(gun.gunY))
        showPeriod(Number(gun.gunPeriod))
        showTimes(gun.gunTimes)
    }

    // The slider shows the period through its own handle position, as a drag would.
    function showPeriod(period) { rateSlider.setValue(RecoilRules.periodRatio(period)) }

    function showTimes(text) {
        timesField.textValue = text
        endness.isSelect = text === "0"
    }

    // A gun as the table stores it: name, key, period, x, y, times.
    function storedGun(index) {
        var g = gunNumberModel.get(index)
        return [g.gunName, g.gunKey, g.gunPeriod, g.gunX, g.gunY, g.gunTimes]
    }

    function saveData(index) {
        isSave = true
        UiView.mouseSaveGundata(index, storedGun(index))
    }

    // Stores a field of the current gun; a value that did not change is not an edit.
    function setField(role, value) {
        if (String(gunNumberModel.get(current)[role]) === String(value))
            return
        gunNumberModel.setProperty(current, role, String(value))
        saveData(current)
    }

    // The three slots, then the key matrices that carry their fire periods.
    function sendAll() {
        isSave = false
        if (gunControl.isGun)
            UiView.saveRecoil()
    }

    function chooseGun(row) {
        gunList.currentIndex = row
        var guns = selectedGuns()
        if (guns[slotList.currentSelect] !== row) {
            guns[slotList.currentSelect] = row
            setSelected(guns)
            isSave = true
        }
        loadGunData(row)
    }

    function chooseSlot(slot) {
        slotList.currentSelect = slot
        gunList.currentIndex = selectedGuns()[slot]
        loadGunData(current)
    }

    // A factory reset replaced the entries and their selection.
    Connections {
        target: UiView
        function onRecoilChanged() {
            gunControl.init()
            gunControl.isSave = false
        }
    }

    function gunControlFocus() {
        slotList.closeMenu()
        rateSlider.closeMenu()
        xField.closeFocus()
        yField.closeFocus()
        timesField.closeFocus()
    }

    width: 640
    height: 448
    title: gunControl.gunControlLang[0]
    popupOpen: slotList.isDrop || rateSlider.isDrop
    onPressed: gunControlFocus()
    onCloseClicked: {
        // Ending the fields' input first stores an edit still being typed before the slots go out.
        gunControlFocus()
        visible = false
        if (isSave)
            sendAll()
    }

    ListModel { id: gunNumberModel }
    ListModel { id: slotRows }

    Label {
        x: 16
        y: 16
        text: gunControl.gunControlLang[1]
    }

    GunRows {
        id: gunList
        objectName: "gunList"
        x: 16
        y: 44
        width: 248
        // All six rows whole, rather than the last one cut by a few pixels.
        height: 6 * 58
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: gunNumberModel
        currentIndex: 0
        onRowClicked: function(row) {
            gunControl.gunControlFocus()
            gunControl.chooseGun(row)
        }
        onRowActivated: function(row) { gunControl.chooseGun(row) }

        delegate: Rectangle {
            id: row
            required property int index
            required property string gunImage
            required property string gunName
            readonly property GunRows rows: row.ListView.view as GunRows
            objectName: "gunRow" + row.index
            width: row.rows.width
            height: 58
            color: row.index === row.rows.currentIndex || rowArea.containsMouse ? Look.colorOrange : Look.colorBlack
            Image {
                width: 154
                height: 49
                source: Look.imgRoot + row.gunImage
            }
            Text {
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                text: row.gunName
                font.family: Look.fontFamily
                font.pixelSize: Look.fontNormalSize
                font.bold: true
                color: Look.fontColor
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: "#4d4d4d"
            }
            MouseArea {
                id: rowArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: row.rows.rowClicked(row.index)
            }
            TabStop {
                name: row.gunName
                role: Accessible.ListItem
                onActivated: row.rows.rowActivated(row.index)
            }
        }
    }

    Item {
        id: editArea
        x: gunList.x + gunList.width + 20
        width: gunControl.width - x - 16
        height: parent.height

        Label {
            id: selectLabel
            anchors.verticalCenter: slotList.verticalCenter
            text: gunControl.gunControlLang[2]
        }
        DropDownList {
            id: slotList
            objectName: "slotList"
            x: selectLabel.width + 16
            y: 12
            z: 10
            width: 96
            mdItems: slotRows
            count: slotRows.count
            currentSelect: 0
            bgColor: Look.colorBlue
            borderColor: Look.colorBlue
            onBtnClick: {
                rateSlider.closeMenu()
                gunControl.gunControlFocus()
            }
            onValueChange: function(index) { gunControl.chooseSlot(index) }
        }

        Rectangle {
            id: rule
            y: slotList.y + slotList.height + 12
            width: parent.width
            height: 1
            color: Look.colorBlack
        }

        Label {
            id: cursorLabel
            y: rule.y + 12
            text: gunControl.gunControlLang[3]
        }

        Image {
            id: target
            objectName: "target"
            x: 12
            y: cursorLabel.y + cursorLabel.height + 8
            width: 190
            height: 190
            source: Look.imgRoot + "skin1/gun/target.png"
            // The dot runs from the centre down over half the target.
            readonly property int dotTop: 89
            readonly property int dotTravel: 94
            readonly property real dotShare: (dot.y - dotTop) / dotTravel

            function placeDot(y) { dot.y = dotTop + dotTravel * RecoilRules.dotOfY(y) }

            Rectangle {
                id: dot
                objectName: "redDot"
                x: 89
                y: target.dotTop
                width: 8
                height: 8
                color: "#ff0000"
                border.width: dotArea.pressed || dotArea.containsMouse ? 1 : 0
                border.color: "#ffffff"

                MouseArea {
                    id: dotArea
                    anchors.fill: parent
                    anchors.margins: -4
                    hoverEnabled: true
                    drag.target: dot
                    drag.axis: Drag.YAxis
                    drag.threshold: 0
                    drag.minimumY: target.dotTop
                    drag.maximumY: target.dotTop + target.dotTravel
                    onPressed: gunControl.gunControlFocus()
                    onPositionChanged: if (pressed) yField.textValue = String(RecoilRules.yOfDot(target.dotShare))
                    onReleased: gunControl.setField("gunY", RecoilRules.yOfDot(target.dotShare))
                }
            }
        }

        Column {
            x: target.x + target.width + 16
            y: target.y + 64
            spacing: 16
            AxisField {
                id: xField
                label: gunControl.gunControlLang[4]
                fieldName: "xField"
                readOnly: true
            }
            AxisField {
                id: yField
                label: gunControl.gunControlLang[5]
                fieldName: "yField"
                maxValue: RecoilRules.maxY
                onEnded: {
                    var y = RecoilRules.clampY(Number(textValue))
                    textValue = String(y)
                    target.placeDot(y)
                    gunControl.setField("gunY", y)
                }
            }
        }

        Label {
            id: fireLabel
            y: target.y + target.height + 12
            text: gunControl.gunControlLang[6]
        }

        Grid {
            id: fireGrid
            objectName: "fireGrid"
            x: 16
            y: fireLabel.y + fireLabel.height + 8
            columns: 2
            columnSpacing: 16
            // The rate slider's pop-up opens below its field: the Times row starts under it.
            rowSpacing: 12 + 24
            verticalItemAlignment: Grid.AlignVCenter

            Label { text: gunControl.gunControlLang[7] }
            DropDownSlider {
                id: rateSlider
                objectName: "rateSlider"
                z: 10
                width: 120
                textValue: gunControl.rateText
                onBtnClick: {
                    slotList.closeMenu()
                    xField.closeFocus()
                    yField.closeFocus()
                    timesField.closeFocus()
                }
                onValueChange: function(x) {
                    var slider = rateSlider.sliderControl
                    var share = (x - slider.minX) / slider.span
                    gunControl.rateText = RecoilRules.periodText(RecoilRules.periodOfHandle(share))
                }
                onDragSignal: function(isDrag) {
                    if (!isDrag)
                        gunControl.setField("gunPeriod", parseInt(gunControl.rateText, 10))
                }
                // A click on the track moves the handle but stores nothing: once the slider closes it
                // shows the stored period again instead of one the mouse never gets.
                onIsDropChanged: {
                    if (!isDrop && gunControl.current >= 0)
                        gunControl.showPeriod(Number(gunNumberModel.get(gunControl.current).gunPeriod))
                }
            }

            Label { text: gunControl.gunControlLang[8] }
            Row {
                spacing: 16
                FieldBox {
                    RectInput {
                        id: timesField
                        objectName: "timesField"
                        name: gunControl.gunControlLang[8]
                        anchors.fill: parent
                        maxValue: RecoilRules.maxTimes
                        onEndInputSignal: {
                            var times = String(RecoilRules.clampTimes(Number(textValue)))
                            gunControl.showTimes(times)
                            gunControl.setField("gunTimes", times)
                        }
                    }
                }
                CheckBox {
                    id: endness
                    objectName: "endness"
                    anchors.verticalCenter: parent.verticalCenter
                    textValue: gunControl.gunControlLang[9]
                    onBtnClick: {
                        gunControl.gunControlFocus()
                        gunControl.showTimes("0")
                        gunControl.setField("gunTimes", "0")
                    }
                    // Endless is the shot count 0: a click on a ticked box cannot untick it.
                    onIsSelectChanged: {
                        if (isSelect !== (timesField.textValue === "0"))
                            isSelect = !isSelect
                    }
                }
            }
        }
    }

    component Label: Text {
        font.family: Look.fontFamily
        font.pixelSize: Look.fontNormalSize
        color: Look.fontColor
    }

    component FieldBox: Rectangle {
        width: 48
        height: 20
        color: Look.colorBlack
        border.color: Look.colorGray1
    }

    // An axis label and its 48 x 20 number field.
    component AxisField: Row {
        id: axis
        property string label
        property string fieldName
        property bool readOnly: false
        property int maxValue: 255
        property alias textValue: input.textValue
        signal ended()
        function closeFocus() { input.closeFocus() }
        spacing: 8
        Label {
            width: 40
            anchors.verticalCenter: parent.verticalCenter
            text: axis.label
        }
        FieldBox {
            RectInput {
                id: input
                objectName: axis.fieldName
                name: axis.label
                anchors.fill: parent
                maxValue: axis.maxValue
                txtInput.readOnly: axis.readOnly
                onEndInputSignal: axis.ended()
            }
        }
    }
}
