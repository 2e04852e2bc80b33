// SPDX-License-Identifier: GPL-3.0-or-later
#include "../ui/uifixture.h"
#include "inputhookmanager.h"
#include "xvfbserver.h"

#include <QRegularExpression>

// The whole recording path: keys typed on an X server reach the open macro editor through the
// desktop-wide capture, become the macro's events in its file, and the encoded macro goes to the
// mouse for the button that runs it. The window itself runs offscreen; only the keys come from X.
class MacroRecordingTest : public XvfbTestCase
{
    Q_OBJECT

private slots:
    void typedKeysBecomeTheMacroOfItsButton();

};

void MacroRecordingTest::typedKeysBecomeTheMacroOfItsButton()
{
    UiFixture ui;
    // Button position 4 runs macro slot 4, bound to the name the editor gives its first new macro.
    {
        QSettings profile(ui.dir.filePath(QStringLiteral("modules/setting/p1.bin")), QSettings::IniFormat);
        profile.setValue(QStringLiteral("mouseKeyMatrix/4"), QStringList{"4", "1", "4", "0"});
        profile.setValue(QStringLiteral("mouseMacroKey/4"), QStringLiteral("Macro_0"));
    }
    QVERIFY(ui.start());
    InputHookManager hooks(false);
    QVERIFY(hooks.capturesDesktopWide());
    ui.window->attachHooks(hooks);

    QQuickItem *editor = ui.open(QStringLiteral("macroEditorEntry"), QStringLiteral("macroEditor"));
    auto *events = editor->property("actionModel").value<QObject *>();
    QTRY_VERIFY(editor->isVisible());
    ui.click(ui.item(QStringLiteral("newMacro")));
    QCOMPARE(ui.stored(QStringLiteral("name.bin"), QStringLiteral("macro/macroName")).toStringList(),
             (QStringList{"Macro_0", "loaderfenwyk"}));
    ui.click(ui.item(QStringLiteral("delayCheck")));
    QVERIFY(events->property("recordDelays").toBool());
    ui.click(ui.item(QStringLiteral("recordButton")));
    QVERIFY(editor->property("isInputting").toBool());

    QVERIFY(XvfbServer::xdotool({"keydown", "a", "sleep", "0.12", "keyup", "a"}));
    QTRY_COMPARE_WITH_TIMEOUT(events->property("count").toInt(), 3, 5000);
    ui.click(ui.item(QStringLiteral("recordButton")));
    QVERIFY(!editor->property("isInputting").toBool());
    // Stored once the mouse took it.
    QVERIFY(ui.waitForMouse());

    // The pause is counted in 10-ms ticks of the editor's timer while the keys arrive; a loaded
    // machine may shift it by a few ticks.
    QSettings macro(ui.dir.filePath(QStringLiteral("modules/macro/Macro_0.bin")), QSettings::IniFormat);
    QCOMPARE(macro.value(QStringLiteral("config/total")).toInt(), 3);
    QCOMPARE(macro.value(QStringLiteral("config/repeat")).toInt(), 1);
    QCOMPARE(macro.value(QStringLiteral("macro/0")).toString(), QStringLiteral("1,A"));
    QCOMPARE(macro.value(QStringLiteral("macro/2")).toString(), QStringLiteral("2,A"));
    const QRegularExpressionMatch delay
        = QRegularExpression(QStringLiteral("^0,(\\d+)$")).match(macro.value(QStringLiteral("macro/1")).toString());
    QVERIFY2(delay.hasMatch(), qPrintable(macro.value(QStringLiteral("macro/1")).toString()));
    const int ms = delay.captured(1).toInt();
    QVERIFY2(ms >= 80 && ms <= 300, qPrintable(delay.captured(0)));

    // One upload, as macro number 5 (slot 4 + 1), of repeat 1, A with its pause, A released, end.
    const QStringList wire = ui.wire();
    const QStringList uploads = wire.filter(QRegularExpression(QStringLiteral("^set-feature 00 13 ")));
    QCOMPARE(uploads.size(), 1);
    QVERIFY2(uploads.first().startsWith(QLatin1String("set-feature 00 13 05 80 ")), qPrintable(uploads.first()));
    const qsizetype command = wire.indexOf(uploads.first());
    const auto firstWrite = std::find_if(wire.begin() + command, wire.end(),
                                         [](const QString &line) { return line.startsWith(QLatin1String("write ")); });
    QVERIFY(firstWrite != wire.end());
    const QString encoded = QStringLiteral("write 00 00 01 %1 04 81 04 00 00 00 00")
                                .arg(QString::number(ms / 10, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    QVERIFY2(firstWrite->startsWith(encoded), qPrintable(*firstWrite + QLatin1String(" / ") + encoded));
}

QTEST_MAIN(MacroRecordingTest)
#include "tst_macrorecording.moc"
