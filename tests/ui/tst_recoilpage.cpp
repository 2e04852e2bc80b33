// SPDX-License-Identifier: GPL-3.0-or-later
#include "uifixture.h"

// The recoil editor on the real main window and the virtual mouse (553 family, whose recoil command
// 04 carries times, x, y and the slot).
namespace {

// Gun 0 of the fixture: M416 with period 10, x 0, y 5, endless.
void storeGun0(UiFixture &f, const QString &period, const QString &times = QStringLiteral("0"))
{
    QSettings table(f.dir.filePath(QStringLiteral("modules/gun/gunData.bin")), QSettings::IniFormat);
    table.setValue(QStringLiteral("gunData/0"),
                   QStringList{"M416", "L-Click", period, "0", "5", times});
}

QString storedField(UiFixture &f, int gun, int field)
{
    return f.view()->getGunData(gun).value(field).toString();
}

QQuickItem *page(UiFixture &f)
{
    return f.item(QStringLiteral("gunControl"));
}

QQuickItem *inPage(UiFixture &f, const char *name)
{
    return UiFixture::find(page(f), QLatin1String(name));
}

void open(UiFixture &f)
{
    f.click(f.item(QStringLiteral("gunEditorEntry")));
    QVERIFY(page(f)->isVisible());
}

void close(UiFixture &f)
{
    f.click(inPage(f, "dialogClose"));
    QVERIFY(!page(f)->isVisible());
}

// The recoil commands the mouse received, whole: "04 00 times x y slot".
QStringList recoilCommands(UiFixture &f)
{
    QStringList sent;
    for (const VirtualCommand &command : f.mouse()->commands()) {
        if (command.block.at(0) == 0x04)
            sent << QString::fromLatin1(command.block.left(6).toHex(' ').toUpper());
    }
    return sent;
}

// The key matrix upload (12), which carries the slots' fire periods, came after every recoil command.
bool matrixFollowsSlots(UiFixture &f)
{
    const QStringList sent = f.commands();
    // The last matrices sent carry the slots' periods.
    qsizetype matrix = -1;
    qsizetype lastSlot = -1;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        if (sent[i].startsWith(QLatin1String("12 ")))
            matrix = i;
        if (sent[i].startsWith(QLatin1String("04 ")))
            lastSlot = i;
    }
    return matrix > lastSlot;
}

void endInput(QQuickItem *field, const QString &text)
{
    field->setProperty("textValue", text);
    QMetaObject::invokeMethod(field, "endInputSignal");
}

QString rateText(UiFixture &f)
{
    return inPage(f, "rateSlider")->property("textValue").toString();
}

// Starts with gun 0 at period 10, opens the dialog and the rate slider's pop-up and returns its
// slider.
QQuickItem *openRateAtTen(UiFixture &f)
{
    storeGun0(f, QStringLiteral("10"));
    if (!f.start())
        return nullptr;
    f.click(f.item(QStringLiteral("gunEditorEntry")));
    QQuickItem *rate = inPage(f, "rateSlider");
    f.click(UiFixture::find(rate, QStringLiteral("field")));
    if (!UiFixture::settled(rate))
        return nullptr;
    return UiFixture::find(rate, QStringLiteral("slider"));
}

} // namespace

class TstRecoilPage : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void periodLoadsAsText_data();
    void periodLoadsAsText();
    void handleDragStoresPeriodBack();
    void trackClickAloneStoresNothing();
    void dotEndsGiveYRange_data();
    void dotEndsGiveYRange();
    void yFieldMovesDot();
    void endnessIsShotCountZero();
    void closeSendsOnlyAfterChange_data();
    void closeSendsOnlyAfterChange();
    void gunChosenForSecondSlot();
    void resetSendsSlotsAndPeriods();
    void openRateSliderLeavesTheTimesRowFree();
};

void TstRecoilPage::periodLoadsAsText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("10") << "10" << "10MS";
    QTest::newRow("shortest") << "4" << "4MS";
    QTest::newRow("longest") << "90" << "90MS";
}

void TstRecoilPage::periodLoadsAsText()
{
    QFETCH(QString, stored);
    UiFixture f;
    storeGun0(f, stored);
    QVERIFY(f.start());
    open(f);
    QTEST(rateText(f), "text");
}

// The handle stands on the loaded period's own pixel: five pixels right is five more, and back is
// the period it came from.
void TstRecoilPage::handleDragStoresPeriodBack()
{
    UiFixture f;
    QQuickItem *slider = openRateAtTen(f);
    QVERIFY(slider);
    QQuickItem *handle = UiFixture::find(slider, QStringLiteral("handle"));
    const QPoint at = f.centre(handle);
    f.drag(at, at + QPoint(5, 0));
    QCOMPARE(rateText(f), QStringLiteral("15MS"));
    QCOMPARE(storedField(f, 0, 2), QStringLiteral("15"));
    f.drag(at + QPoint(5, 0), at);
    QCOMPARE(rateText(f), QStringLiteral("10MS"));
    QCOMPARE(storedField(f, 0, 2), QStringLiteral("10"));
}

void TstRecoilPage::trackClickAloneStoresNothing()
{
    UiFixture f;
    QQuickItem *slider = openRateAtTen(f);
    QVERIFY(slider);
    f.click(slider, QPointF(slider->width() - 20, slider->height() / 2));
    QTRY_VERIFY(rateText(f) != QStringLiteral("10MS"));
    QCOMPARE(storedField(f, 0, 2), QStringLiteral("10"));
    QVERIFY(!page(f)->property("isSave").toBool());
    // Closed again, the slider shows the period the gun still has.
    QMetaObject::invokeMethod(page(f), "gunControlFocus");
    QTRY_COMPARE(rateText(f), QStringLiteral("10MS"));
    f.mouse()->clearCommands();
    close(f);
    QVERIFY(f.mouse()->commands().isEmpty());
}

void TstRecoilPage::dotEndsGiveYRange_data()
{
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("y");
    QTest::newRow("top") << -200 << "0";
    QTest::newRow("bottom") << 200 << "64";
}

void TstRecoilPage::dotEndsGiveYRange()
{
    QFETCH(int, dy);
    UiFixture f;
    QVERIFY(f.start());
    open(f);
    QQuickItem *dot = inPage(f, "redDot");
    const QPoint at = f.centre(dot);
    f.drag(at, at + QPoint(0, dy), 8);
    QTEST(inPage(f, "yField")->property("textValue").toString(), "y");
    QTEST(storedField(f, 0, 4), "y");
    QCOMPARE(dot->x(), 89.0);
    QVERIFY(dot->y() >= 89 && dot->y() <= 183);
}

void TstRecoilPage::yFieldMovesDot()
{
    UiFixture f;
    QVERIFY(f.start());
    open(f);
    endInput(inPage(f, "yField"), QStringLiteral("32"));
    QCOMPARE(inPage(f, "redDot")->y(), 136.0);
    QCOMPARE(storedField(f, 0, 4), QStringLiteral("32"));
    QVERIFY(page(f)->property("isSave").toBool());
}

void TstRecoilPage::endnessIsShotCountZero()
{
    UiFixture f;
    storeGun0(f, QStringLiteral("10"), QStringLiteral("12"));
    QVERIFY(f.start());
    open(f);
    QQuickItem *times = inPage(f, "timesField");
    QQuickItem *endness = inPage(f, "endness");
    QCOMPARE(times->property("textValue").toString(), QStringLiteral("12"));
    QVERIFY(!endness->property("isSelect").toBool());
    f.click(endness);
    QCOMPARE(times->property("textValue").toString(), QStringLiteral("0"));
    QCOMPARE(storedField(f, 0, 5), QStringLiteral("0"));
    // A second click cannot untick it while the count is 0.
    f.click(endness);
    QVERIFY(endness->property("isSelect").toBool());
    endInput(times, QStringLiteral("300"));
    QCOMPARE(storedField(f, 0, 5), QStringLiteral("255"));
    QVERIFY(!endness->property("isSelect").toBool());
}

void TstRecoilPage::closeSendsOnlyAfterChange_data()
{
    QTest::addColumn<QString>("typedY");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("untouched") << QString() << QStringList();
    QTest::newRow("same value typed") << "5" << QStringList();
    // Still being typed when the close image is clicked: stored and sent all the same.
    QTest::newRow("y typed") << "20"
                             << QStringList{"04 00 00 00 14 00", "04 00 00 00 07 01", "04 00 00 00 08 02"};
}

void TstRecoilPage::closeSendsOnlyAfterChange()
{
    QFETCH(QString, typedY);
    UiFixture f;
    QVERIFY(f.start());
    open(f);
    if (!typedY.isEmpty()) {
        auto *input = inPage(f, "yField")->property("txtInput").value<QQuickItem *>();
        input->forceActiveFocus();
        input->setProperty("text", typedY);
    }
    f.mouse()->clearCommands();
    close(f);
    QTEST(recoilCommands(f), "sent");
    QFETCH(QStringList, sent);
    QCOMPARE(matrixFollowsSlots(f), !sent.isEmpty());
}

void TstRecoilPage::gunChosenForSecondSlot()
{
    UiFixture f;
    QVERIFY(f.start());
    open(f);
    QQuickItem *slotList = inPage(f, "slotList");
    QMetaObject::invokeMethod(slotList, "valueChange", Q_ARG(int, 1));
    QCOMPARE(page(f)->property("current").toInt(), 1);
    f.click(inPage(f, "gunRow4"));
    QCOMPARE(page(f)->property("selectGun2").toInt(), 4);
    QCOMPARE(page(f)->property("current").toInt(), 4);
    QCOMPARE(f.stored(QStringLiteral("apConfig.bin"), QStringLiteral("mouse/selectGun")).toStringList(),
             (QStringList{"0", "4", "2"}));
    f.mouse()->clearCommands();
    close(f);
    // UNP9 (y 4) goes out as the second slot.
    QCOMPARE(recoilCommands(f), (QStringList{"04 00 00 00 05 00", "04 00 00 00 04 01", "04 00 00 00 08 02"}));
    QVERIFY(matrixFollowsSlots(f));
}

void TstRecoilPage::resetSendsSlotsAndPeriods()
{
    UiFixture f;
    QVERIFY(f.start());
    open(f);
    QMetaObject::invokeMethod(inPage(f, "slotList"), "valueChange", Q_ARG(int, 2));
    f.click(inPage(f, "gunRow5"));
    endInput(inPage(f, "yField"), QStringLiteral("40"));
    f.mouse()->clearCommands();
    f.call("resetToFactory");
    QCOMPARE(f.stored(QStringLiteral("apConfig.bin"), QStringLiteral("mouse/selectGun")).toStringList(),
             (QStringList{"0", "1", "2"}));
    for (int gun = 0; gun < 3; ++gun)
        QCOMPARE(storedField(f, gun, 2), QStringLiteral("9"));
    QCOMPARE(recoilCommands(f), (QStringList{"04 00 00 00 05 00", "04 00 00 00 07 01", "04 00 00 00 08 02"}));
    QVERIFY(matrixFollowsSlots(f));
    QVERIFY(!page(f)->property("isSave").toBool());
    QCOMPARE(page(f)->property("current").toInt(), 0);
    f.mouse()->clearCommands();
    close(f);
    QVERIFY(f.mouse()->commands().isEmpty());
}

// The rate's slider opens below its field; the Times field and the Endless box stay in sight and in
// reach under it, and the whole section stays on the page.
void TstRecoilPage::openRateSliderLeavesTheTimesRowFree()
{
    UiFixture f;
    QVERIFY(f.start());
    open(f);
    QQuickItem *slider = inPage(f, "rateSlider");
    f.click(UiFixture::find(slider, QStringLiteral("field")));
    QVERIFY(UiFixture::settled(slider));
    QVERIFY(slider->property("isDrop").toBool());

    const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(item->boundingRect()); };
    const QRectF popup = sceneRect(UiFixture::find(slider, QStringLiteral("popup")));
    for (const char *name : {"timesField", "endness"})
        QVERIFY2(!popup.intersects(sceneRect(inPage(f, name))), name);
    QVERIFY(sceneRect(page(f)).contains(sceneRect(inPage(f, "fireGrid"))));
    QVERIFY(sceneRect(page(f)).contains(popup));
}

QTEST_MAIN(TstRecoilPage)
#include "tst_recoilpage.moc"
