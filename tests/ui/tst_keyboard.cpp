// SPDX-License-Identifier: GPL-3.0-or-later
// The window driven from the keyboard, as a person without a pointer does: Esc, Enter, Tab and Space
// on the real window and pages; and what assistive tools read from the controls.
#include "buildinfo.h"
#include "uifixture.h"

#include <QAccessible>
#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QQuickWindow>

namespace {

// The window has the keyboard, as after a click on it.
bool focusWindow(UiFixture &f)
{
    // Activates the window, then gives the scene item focus, and succeeds only when the window is
    // active and the scene holds focus; key clicks sent afterwards through press then reach
    // whichever Quick item has active focus.
    f.window->activateWindow();
    f.scene()->setFocus();
    return QTest::qWaitForWindowActive(f.window.get()) && f.scene()->hasFocus();
}

// Sends a press and release of the key to the scene. The Quick window passes it to its active
// focus item, which focused() reads back.
void press(UiFixture &f, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(f.scene(), key, modifiers);
}

QQuickItem *focused(UiFixture &f)
{
    // Returns null when no item has active focus. Focus often sits on a child of the named
    // control, so callers compare through isInside rather than by equality.
    return f.view()->quickWindow()->activeFocusItem();
}

bool isInside(QQuickItem *item, QQuickItem *ancestor)
{
    // A null item (nothing focused) gives false before ancestor is used; ancestor itself must not
    // be null when item is set.
    return item && (item == ancestor || ancestor->isAncestorOf(item));
}

// Presses Tab until `target` has the keyboard, at most once round the window.
void tabTo(UiFixture &f, QQuickItem *target)
{
    // The bound of 80 presses keeps the loop finite when the target can never take focus. Callers
    // check focus themselves afterwards, so an unreachable control fails there instead of hanging
    // the test.
    for (int i = 0; i < 80 && !isInside(focused(f), target); ++i)
        press(f, Qt::Key_Tab);
}

// Scrolls the assignment dialog's sections, when `item` is one of theirs, so that a click reaches it.
void bringIntoView(UiFixture &f, QQuickItem *item)
{
    // ifBuilt gives null while the assignment dialog has not been built. With no scroller, or an
    // item outside it, nothing is scrolled.
    QQuickItem *scroller = f.ifBuilt(QStringLiteral("scroller"));
    if (!scroller || !scroller->isAncestorOf(item))
        return;
    auto *content = scroller->property("contentItem").value<QQuickItem *>();
    // The furthest contentY the scroller allows is its content height less its visible height. For
    // example, contentHeight 900 and height 500 give an end of 400.
    const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
    // Puts the item's top 8 px below the scroller's top, capped at end. An item at y 300 in the
    // content gives 292; one at y 620 gives 612, which is capped to 400 when end is 400.
    scroller->setProperty("contentY", std::min(item->mapToItem(content, QPointF(0, 0)).y() - 8, end));
}

// Clicks each item in turn; a drop-down is clicked on its field.
void clickThrough(UiFixture &f, const QStringList &names)
{
    // Names are clicked in list order, so a later name may be an item that only appears once an
    // earlier click opened its dialog, as with "tag2" followed by "macroEditorButton".
    for (const QString &name : names) {
        QQuickItem *item = f.item(name);
        // A control holding an item named "field" is treated as a drop-down, and the click goes to
        // that field instead of the control.
        if (QQuickItem *field = UiFixture::find(item, QStringLiteral("field")))
            item = field;
        bringIntoView(f, item);
        f.click(item);
        // The field's parent is the drop-down whose isDrop the tests read. It goes to
        // UiFixture::settled before the next name is clicked or a key is sent.
        if (item->objectName() == QLatin1String("field"))
            UiFixture::settled(item->parentItem());
    }
}

bool isClosed(QQuickItem *item)
{
    // Drop-downs expose isDrop and stay visible while closed, so for them closed means isDrop is
    // false. Any other item counts as closed when it is hidden.
    return item->property("isDrop").isValid() ? !item->property("isDrop").toBool() : !item->isVisible();
}

// The focus mark that is shown: exactly one while an item has the keyboard.
QList<QQuickItem *> shownRings(QQuickItem *from)
{
    // Walks the subtree depth-first, each item before its children. An item counts as a shown ring
    // when it has an "inside" property, its "shown" is true and it is visible.
    QList<QQuickItem *> rings;
    if (from->property("inside").isValid() && from->property("shown").toBool() && from->isVisible())
        rings << from;
    for (QQuickItem *child : from->childItems())
        rings << shownRings(child);
    return rings;
}

// Items Tab can reach: shown, taking input, on the Tab chain.
int tabStops(QQuickItem *from)
{
    // A hidden or disabled item contributes nothing, and neither does anything below it. Otherwise
    // the item counts once if it is on the Tab chain, and its children's counts are added.
    if (!from->isVisible() || !from->isEnabled())
        return 0;
    int count = from->activeFocusOnTab() ? 1 : 0;
    for (QQuickItem *child : from->childItems())
        count += tabStops(child);
    return count;
}

bool near(QRgb shown, const QColor &wanted)
{
    // Each channel may differ by up to 8 from the wanted colour, so blended edge pixels still
    // match; alpha is not compared.
    return qAbs(qRed(shown) - wanted.red()) <= 8 && qAbs(qGreen(shown) - wanted.green()) <= 8
           && qAbs(qBlue(shown) - wanted.blue()) <= 8;
}

// The colour that tabCyclesThroughTheDialogOnly looks for at the edge of the shown focus ring.
const QColor kOrange(0xcf, 0x3e, 0x00);

// The accessible side of a control: its own when it names itself, else that of the Tab stop laid
// over it.
QAccessibleInterface *accessibleOf(QQuickItem *control)
{
    // Uses the control's own interface when it reports a non-empty name. Otherwise it falls back
    // to the interface of the item found as "tabStop". When there is no such item, the own
    // interface is returned, which may be null or unnamed.
    QAccessibleInterface *own = QAccessible::queryAccessibleInterface(control);
    if (own && !own->text(QAccessible::Name).isEmpty())
        return own;
    QQuickItem *stop = UiFixture::find(control, QStringLiteral("tabStop"));
    return stop ? QAccessible::queryAccessibleInterface(stop) : own;
}

} // namespace

class TstKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    // Switched on once before any test, so queryAccessibleInterface gives interfaces for the Quick
    // items that accessibleNames and failureStaysUntilDismissed query.
    void initTestCase() { QAccessible::setActive(true); }
    void escClosesTheTopmost_data();
    void escClosesTheTopmost();
    void enterConfirmsTheResetBoxAsOkDoes();
    void tabCyclesThroughTheDialogOnly_data();
    void tabCyclesThroughTheDialogOnly();
    void closedDialogGivesTheFocusBack();
    void keysActivateTheFocusedControl_data();
    void keysActivateTheFocusedControl();
    void accessibleNames_data();
    void accessibleNames();
    void failureStaysUntilDismissed_data();
    void failureStaysUntilDismissed();
    void languageChoiceAppliesAtOnce_data();
    void languageChoiceAppliesAtOnce();
};

void TstKeyboard::escClosesTheTopmost_data()
{
    // opens lists the items clicked in order to reach the state; closes is the item the first Esc
    // must close; stays names a dialog that must still be open after that Esc, or is empty when
    // there is none.
    QTest::addColumn<QStringList>("opens");
    QTest::addColumn<QString>("closes");
    QTest::addColumn<QString>("stays");
    QTest::newRow("reset box") << QStringList{"resetButton"} << "resetBox" << "";
    QTest::newRow("profile page") << QStringList{"configButton"} << "profile" << "";
    QTest::newRow("system settings") << QStringList{"systemSettingBar"} << "systemSetting" << "";
    QTest::newRow("recoil page") << QStringList{"gunEditorEntry"} << "gunControl" << "";
    QTest::newRow("macro editor") << QStringList{"macroEditorEntry"} << "macroEditor" << "";
    QTest::newRow("assignment dialog") << QStringList{"tag2"} << "keyAssigment" << "";
    // Two dialogs are stacked here. The first Esc closes only the macro editor on top, and a
    // second Esc closes the assignment dialog under it.
    QTest::newRow("macro editor over the assignment dialog")
        << QStringList{"tag2", "macroEditorButton"} << "macroEditor" << "keyAssigment";
    QTest::newRow("help menu") << QStringList{"helpButton"} << "helpMenu" << "";
    QTest::newRow("drop-down list") << QStringList{"reportRateList"} << "reportRateList" << "";
    // A drop-down open inside a dialog takes the first Esc itself; the dialog under it needs a
    // second one.
    QTest::newRow("drop-down before its dialog") << QStringList{"gunEditorEntry", "slotList"} << "slotList"
                                                 << "gunControl";
    QTest::newRow("drop-down grid before its dialog") << QStringList{"tag2", "mediaGrid"} << "mediaGrid"
                                                      << "keyAssigment";
    QTest::newRow("slider pop-up before its dialog") << QStringList{"tag2", "rateSlider"} << "rateSlider"
                                                     << "keyAssigment";
}

void TstKeyboard::escClosesTheTopmost()
{
    QFETCH(QStringList, opens);
    QFETCH(QString, closes);
    QFETCH(QString, stays);
    UiFixture f;
    QVERIFY(f.start());
    QVERIFY(focusWindow(f));
    clickThrough(f, opens);
    // Checks the starting state, so the row cannot pass because what Esc should close was never
    // open.
    QVERIFY(!isClosed(f.item(closes)));

    press(f, Qt::Key_Escape);

    // QTRY_VERIFY polls until the item is closed or the timeout ends, so a close that finishes
    // after the key event returns still passes.
    QTRY_VERIFY(isClosed(f.item(closes)));
    // While the dialog underneath is still open, the mask must still cover the window; only the
    // second Esc may take both away.
    if (!stays.isEmpty()) {
        QVERIFY(f.item(stays)->isVisible());
        QVERIFY(f.item("mask")->isVisible());
        press(f, Qt::Key_Escape);
        QTRY_VERIFY(!f.item(stays)->isVisible());
    }
    // Whatever the row, once every Esc has been handled, the mask behind dialogs must be hidden.
    QVERIFY(!f.item("mask")->isVisible());
}

// Enter on the reset box does what its OK button does, down to the commands the mouse gets.
void TstKeyboard::enterConfirmsTheResetBoxAsOkDoes()
{
    // sent[0] holds what clicking OK sent and sent[1] what Enter sent. Each pass builds a fresh
    // fixture, so both start from the same stored state.
    QStringList sent[2];
    for (int byKey = 0; byKey < 2; ++byKey) {
        UiFixture f;
        QVERIFY(f.start());
        QVERIFY(focusWindow(f));
        f.click(f.item("resetButton"));
        // Drops the commands from start-up and from opening the box, so only those caused by
        // confirming are compared.
        f.mouse()->clearCommands();
        if (byKey)
            press(f, Qt::Key_Return);
        else
            f.click(f.item("resetOk"));
        // Waits on the fixture's mouse, then polls until the view is enabled again, before reading
        // the commands and checking that the box and mask are gone.
        QVERIFY(f.waitForMouse());
        QTRY_VERIFY(f.view()->isEnabled());
        QVERIFY(!f.item("resetBox")->isVisible());
        QVERIFY(!f.item("mask")->isVisible());
        sent[byKey] = f.commands();
    }
    // Without this check the comparison would also pass if neither way sent anything.
    QVERIFY(!sent[0].isEmpty());
    QCOMPARE(sent[1], sent[0]);
}

void TstKeyboard::tabCyclesThroughTheDialogOnly_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("page");
    // Each row gives the item whose click opens the dialog, then that dialog's name.
    QTest::newRow("reset box") << "resetButton" << "resetBox";
    QTest::newRow("profile page") << "configButton" << "profile";
    QTest::newRow("system settings") << "systemSettingBar" << "systemSetting";
    QTest::newRow("recoil page") << "gunEditorEntry" << "gunControl";
    QTest::newRow("macro editor") << "macroEditorEntry" << "macroEditor";
    QTest::newRow("assignment dialog") << "tag2" << "keyAssigment";
}

// Tab goes through every field of the open dialog and comes back to the first, never to the window
// under the mask; each field shows the focus mark where it can be seen; Shift+Tab goes back.
void TstKeyboard::tabCyclesThroughTheDialogOnly()
{
    QFETCH(QString, trigger);
    QFETCH(QString, page);
    UiFixture f;
    QVERIFY(f.start());
    QVERIFY(focusWindow(f));
    QQuickItem *dialog = f.open(trigger, page);
    // The dialog's reachable stops bound the loop below. With fewer than two stops, cycling could
    // not be told apart from staying put.
    const int stops = tabStops(dialog);
    QVERIFY(stops >= 2);

    QList<QQuickItem *> visited;
    // At most stops+1 presses are made. The press after the last stop must wrap to the first one
    // and end the loop; with 3 stops, Tabs 1 to 3 visit new items and Tab 4 finds visited.first().
    for (int i = 0; i <= stops; ++i) {
        press(f, Qt::Key_Tab);
        QQuickItem *item = focused(f);
        QVERIFY2(isInside(item, dialog), qPrintable(QStringLiteral("Tab %1 left the dialog").arg(i + 1)));
        // Wrapping back to the first stop ends the walk before that item is recorded a second
        // time.
        if (!visited.isEmpty() && item == visited.first())
            break;
        visited << item;
        // Rings are searched from the root, so a mark left on an item under the mask would also
        // break the count of one.
        const QList<QQuickItem *> rings = shownRings(f.root());
        QCOMPARE(rings.size(), 1);
        QTest::qWait(150);  // a scroll to the field settles
        const QImage frame = f.view()->grabFramebuffer();
        // Samples 1 px in from the ring's left edge, halfway down its height, in scene
        // coordinates, after a short wait for any scroll to settle.
        const QPoint edge = f.scenePoint(rings.first(), QPointF(1, rings.first()->height() / 2));
        QVERIFY2(near(frame.pixel(edge), kOrange),
                 qPrintable(QStringLiteral("no mark on Tab stop %1 at %2,%3").arg(i + 1).arg(edge.x()).arg(edge.y())));
    }
    // With the loop ending on the wrap, this shows every stop was reached exactly once before Tab
    // came back to the first.
    QCOMPARE(visited.size(), stops);
    QCOMPARE(focused(f), visited.first());

    // Backtab from the first stop must wrap the other way, to the last stop visited.
    press(f, Qt::Key_Backtab);
    QCOMPARE(focused(f), visited.last());
}

void TstKeyboard::closedDialogGivesTheFocusBack()
{
    UiFixture f;
    QVERIFY(f.start());
    QVERIFY(focusWindow(f));
    QQuickItem *config = f.item("configButton");
    // The profile button is reached by Tab from the window itself, so focus sits on it before the
    // dialog opens.
    tabTo(f, config);
    QVERIFY(isInside(focused(f), config));

    press(f, Qt::Key_Space);
    // Space opens the profile page at once; Esc then closes it without a poll.
    QVERIFY(f.item("profile")->isVisible());
    press(f, Qt::Key_Escape);

    QVERIFY(!f.item("profile")->isVisible());
    // Polled because focus may return to the button only after the close has been handled.
    QTRY_VERIFY(isInside(focused(f), config));
}

void TstKeyboard::keysActivateTheFocusedControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens");
    // Keys are stored as int because the data column is typed int; the test casts back to Qt::Key
    // before pressing. Return and keypad Enter are separate keys and are checked separately.
    QTest::newRow("key panel row, Space") << "keyRow1" << int(Qt::Key_Space) << "keyAssigment";
    QTest::newRow("key panel row, Enter") << "keyRow1" << int(Qt::Key_Return) << "keyAssigment";
    QTest::newRow("key panel row, keypad Enter") << "keyRow1" << int(Qt::Key_Enter) << "keyAssigment";
    QTest::newRow("editor entry") << "macroEditorEntry" << int(Qt::Key_Space) << "macroEditor";
    QTest::newRow("bottom bar button") << "resetButton" << int(Qt::Key_Return) << "resetBox";
    QTest::newRow("title button") << "helpButton" << int(Qt::Key_Space) << "helpMenu";
}

// Tab from the window's start reaches the control; the key then does what a click does.
void TstKeyboard::keysActivateTheFocusedControl()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, opens);
    UiFixture f;
    QVERIFY(f.start());
    QVERIFY(focusWindow(f));
    QQuickItem *target = f.item(control);
    tabTo(f, target);
    QVERIFY(isInside(focused(f), target));

    press(f, Qt::Key(key));

    QQuickItem *page = f.item(opens);
    QVERIFY(page->isVisible());
    // When a key panel row opens the assignment dialog, the dialog's selectKey must name that row;
    // keyRow1 gives 1.
    if (opens == QLatin1String("keyAssigment"))
        QCOMPARE(page->property("selectKey").toInt(), 1);
}

void TstKeyboard::accessibleNames_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    const QString en = QStringLiteral("English"), zh = QStringLiteral("ChineseSimplified");
    // Columns: the language, an item clicked first (empty: nothing), the control, the role it must
    // report, and the name it must read.
    QTest::newRow("key panel row") << en << "" << "keyRow1" << int(QAccessible::Button) << "Key 2: Right Key";
    QTest::newRow("key panel row, Chinese") << zh << "" << "keyRow0" << int(QAccessible::Button)
                                            << QStringLiteral("按键 1: 左键");
    QTest::newRow("mouse picture tag") << en << "" << "tag4" << int(QAccessible::Button) << "Key 5";
    QTest::newRow("editor entry") << en << "" << "gunEditorEntry" << int(QAccessible::MenuItem) << "Gun Editor";
    QTest::newRow("title picture") << en << "" << "minimizeButton" << int(QAccessible::Button) << "Minimize";
    QTest::newRow("title picture, Chinese") << zh << "" << "closeButton" << int(QAccessible::Button)
                                            << QStringLiteral("关闭");
    QTest::newRow("drop-down") << en << "" << "reportRateList" << int(QAccessible::ComboBox) << "1000Hz";
    QTest::newRow("slider") << en << "" << "brightnessSlider" << int(QAccessible::Slider) << "Brightness";
    QTest::newRow("field") << en << "" << "rField" << int(QAccessible::EditableText) << "R";
    QTest::newRow("reset box") << en << "resetButton" << "resetBox" << int(QAccessible::Dialog) << "Reset";
    QTest::newRow("reset box button") << en << "resetButton" << "resetOk" << int(QAccessible::Button) << "OK";
    QTest::newRow("reset box button, Chinese") << zh << "resetButton" << "resetCancel" << int(QAccessible::Button)
                                               << QStringLiteral("取消");
    QTest::newRow("dialog") << en << "systemSettingBar" << "systemSetting" << int(QAccessible::Dialog)
                            << "System Setting";
    QTest::newRow("dialog close") << en << "configButton" << "dialogClose" << int(QAccessible::Button) << "Close";
    QTest::newRow("assignment dialog") << en << "tag1" << "keyAssigment" << int(QAccessible::Dialog)
                                       << "Key 2 : Right Key";
    QTest::newRow("radio button") << en << "tag1" << "choice2" << int(QAccessible::RadioButton) << "Right Key";
    QTest::newRow("check box") << en << "tag1" << "endless" << int(QAccessible::CheckBox) << "Endless";
    QTest::newRow("capture box") << en << "tag1" << "fireBox" << int(QAccessible::Button) << "Key Value";
    // String-literal concatenation joins the build's version macro from buildinfo.h to the text,
    // so the expected name follows the build.
    QTest::newRow("help menu entry") << en << "helpButton" << "helpVersion" << int(QAccessible::MenuItem)
                                     << "Version " OSPRA_VERSION;
    QTest::newRow("help menu entry, Chinese") << zh << "helpButton" << "helpVersion" << int(QAccessible::MenuItem)
                                              << QStringLiteral("版本 " OSPRA_VERSION);
}

// What a screen reader reads: each control's role and its visible text, in the window's language.
void TstKeyboard::accessibleNames()
{
    QFETCH(QString, language);
    QFETCH(QString, opens);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    // The fixture is built with the model string "553" and the row's language.
    UiFixture f(QStringLiteral("553"), language);
    QVERIFY(f.start());
    if (!opens.isEmpty())
        f.click(f.item(opens));

    QQuickItem *item = f.item(control);
    // A control that exposes its inner input through txtInput has its name read from that inner
    // item instead.
    if (QQuickItem *field = item->property("txtInput").value<QQuickItem *>())
        item = field;
    QAccessibleInterface *accessible = accessibleOf(item);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // For a radio button, the checked state must also be reported, not only role and name.
    if (role == QAccessible::RadioButton)
        QVERIFY(accessible->state().checked);
}

void TstKeyboard::failureStaysUntilDismissed_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("byEsc");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("dismiss");
    const QString en = QStringLiteral("English"), zh = QStringLiteral("ChineseSimplified");
    const QString sentence = QStringLiteral("The mouse did not take the DPI stages. Nothing was saved.");
    QTest::newRow("button") << en << false << sentence << "Dismiss";
    QTest::newRow("Esc") << en << true << sentence << "Dismiss";
    QTest::newRow("Chinese") << zh << true << QStringLiteral("鼠标未接受 DPI 档位。未保存任何内容。")
                             << QStringLiteral("关闭提示");
}

// A Save the mouse did not take is said in one sentence in a bar that stays over the window, past
// other actions, until the person puts it away; screen readers hear it as an alert.
void TstKeyboard::failureStaysUntilDismissed()
{
    QFETCH(QString, language);
    QFETCH(bool, byEsc);
    QFETCH(QString, sentence);
    QFETCH(QString, dismiss);
    UiFixture f(QStringLiteral("553"), language);
    QVERIFY(f.start());
    QVERIFY(focusWindow(f));
    QQuickItem *bar = f.item(QStringLiteral("failureBar"));
    QVERIFY(!bar->isVisible());

    // Marks the DPI panel changed, with 2 stages and unsaved, so Save has something to send.
    // FailWrite makes the virtual mouse refuse that write.
    f.item(QStringLiteral("dpiSetting"))->setProperty("currentDpiCount", 2);
    f.item(QStringLiteral("dpiSetting"))->setProperty("isSave", true);
    f.mouse()->setFault(VirtualMouse::Fault::FailWrite);
    // The info line for the refused step must appear; an expected message that is never logged
    // also fails the test.
    QTest::ignoreMessage(QtInfoMsg, "DPI stages not taken");
    f.click(f.item(QStringLiteral("saveButton")));
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(UiFixture::find(bar, QStringLiteral("failureText"))->property("text").toString(), sentence);
    // The bar itself must report the AlertMessage role, with the sentence as its name.
    QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(bar);
    QCOMPARE(int(alert->role()), int(QAccessible::AlertMessage));
    QCOMPARE(alert->text(QAccessible::Name), sentence);
    QQuickItem *button = f.item(QStringLiteral("failureDismiss"));
    QCOMPARE(accessibleOf(button)->text(QAccessible::Name), dismiss);

    // A dialog opened and closed again leaves it where it is.
    f.click(f.item(QStringLiteral("systemSettingBar")));
    // Opening the system settings and closing them through their close button must leave the bar
    // shown.
    QVERIFY(f.item(QStringLiteral("systemSetting"))->isVisible());
    f.click(UiFixture::find(f.item(QStringLiteral("systemSetting")), QStringLiteral("dialogClose")));
    QVERIFY(bar->isVisible());

    // The row decides whether Esc or the dismiss button puts the bar away.
    if (byEsc)
        press(f, Qt::Key_Escape);
    else
        f.click(button);
    QTRY_VERIFY(!bar->isVisible());
    // The view's failure text must be cleared too, not only the bar hidden.
    QCOMPARE(f.view()->failure(), QString());
}

void TstKeyboard::languageChoiceAppliesAtOnce_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("downs");  // rows below the current one
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("name");   // as the list shows it
    QTest::addColumn<QString>("title");  // the system page's
    QTest::addColumn<QString>("bar");    // the main window's bar that opens it
    QTest::addColumn<QString>("show");   // the tray menu's Show
    QTest::addColumn<QString>("cancel"); // Qt's own Cancel button
    const QString en = QStringLiteral("English"), zh = QStringLiteral("ChineseSimplified");
    // downs counts rows moved down from the current language. name is the new language as the list
    // shows it; the other columns are texts in the new language.
    QTest::newRow("English to German") << en << 1 << "German" << "Deutsch" << "Systemeinstellungen"
                                       << "Systemeinstellungen" << "Anzeigen"
                                       << "Abbrechen";
    QTest::newRow("Chinese to English") << zh << 2 << "English" << "English" << "System Setting"
                                        << "System setting" << "Show" << "Cancel";
}

// The list names every language with a file in its own words; a choice from the keyboard is stored and
// speaks at once: the pages, the open dialog, the tray menu and Qt's buttons.
void TstKeyboard::languageChoiceAppliesAtOnce()
{
    QFETCH(QString, from);
    QFETCH(int, downs);
    QFETCH(QString, to);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, bar);
    QFETCH(QString, show);
    QFETCH(QString, cancel);
    UiFixture f(QStringLiteral("553"), from);
    QVERIFY(f.start());
    QVERIFY(focusWindow(f));
    QQuickItem *page = f.open(QStringLiteral("systemSettingBar"), QStringLiteral("systemSetting"));
    QQuickItem *list = f.item(QStringLiteral("languageList"));
    // The language list must offer eight entries.
    QCOMPARE(list->property("count").toInt(), 8);
    // The current language is shown in its own words before the change.
    QCOMPARE(list->property("textValue").toString(),
             from == QLatin1String("English") ? QStringLiteral("English") : QStringLiteral("简体中文"));

    // Keyboard only: Tab reaches the list, Space opens it, Down moves the highlight and Return
    // picks.
    tabTo(f, list);
    press(f, Qt::Key_Space);
    QVERIFY(list->property("isDrop").toBool());
    // The list must be settled before the Down keys are sent.
    QVERIFY(UiFixture::settled(list));
    for (int i = 0; i < downs; ++i)
        press(f, Qt::Key_Down);
    press(f, Qt::Key_Return);

    // Polled until the stored common/language holds the choice. The remaining checks then show the
    // texts changed without a restart.
    QTRY_COMPARE(f.view()->getGlobalData(QStringLiteral("common/language")).toString(), to);
    QCOMPARE(list->property("textValue").toString(), name);
    QCOMPARE(page->property("title").toString(), title);
    QCOMPARE(f.item(QStringLiteral("systemSettingBar"))->property("text").toString(), bar);
    // The tray menu's Show action is looked up by name on the window; its text must already be in
    // the new language.
    QCOMPARE(f.window->findChild<QAction *>(QStringLiteral("showAction"))->text(), show);
    // A button box built now takes its Cancel text from Qt's own translations, so it shows that
    // Qt's translator followed the choice.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
}

QTEST_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
