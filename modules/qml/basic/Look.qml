// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick
import io.github.ospra.backend

// The global look every page reads as Look: fonts, colours, the image paths and the names of the
// picture buttons in the window's language.
QtObject {
    property string fontFamily: "微软雅黑"
    property int fontNormalSize: 12
    property int fontMiddleSize: 14
    property int fontMaxSize: 16
    property int fontMinSize: 10
    property color fontColor: "#ffffff"
    property color colorGray0: "#1a1a1a"
    property color colorGray1: "#3c3c3c"
    property color colorGray2: "#969696"
    property color colorGray3: "#d1d1d1"
    property color colorBlue: "#09347f"
    property color colorOrange: "#cf3e00"
    property color colorBlack: "#000000"
    property int skin_No: 1
    // True while a control acts on Space or Enter (TabStop).
    property bool activatingByKey: false
    // Names of the picture buttons, which show no text, for assistive tools.
    property string helpName: "Help"
    property string minimizeName: "Minimize"
    property string closeName: "Close"
    property string resetName: "Reset"
    property string okName: "OK"

    readonly property string imgRoot: Assets.imageRoot
    readonly property string skinDir: imgRoot + "skin" + skin_No + "/"
    readonly property string indexDir: skinDir + "index/"

    property url sourceBackground: imgRoot + "background.png"
    property url sourceTitleBar: imgRoot + "titleBar.png"
    property url sourceTitleLogo: imgRoot + "titleLogo.png"
    property url sourceMinBtn: indexDir + "minBtn.png"
    property url sourceMinBtnH: indexDir + "minBtnH.png"
    property url sourceCloseBtn: indexDir + "closeBtn.png"
    property url sourceCloseBtnH: indexDir + "closeBtnH.png"
    property url sourceSureBtn: indexDir + "sureBtn.png"
    property url sourceAsk: indexDir + "ask.png"
    property url sourceAskH: indexDir + "askH.png"
    property url sourcePowerOn: indexDir + "powerOn.png"
    property url sourceBack: indexDir + "back.png"
    property url sourceBackH: indexDir + "backH.png"
    property url sourceDropBtn: indexDir + "dropBtn.png"
    property url sourceDropBtnU: indexDir + "dropBtnU.png"
    property url sourceSlide: indexDir + "slide.png"
    property url sourceCheckBtn: indexDir + "checkBtn.png"
}
