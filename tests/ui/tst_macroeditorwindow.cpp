// SPDX-License-Identifier: GPL-3.0-or-later
#include "uifixture.h"
#include "virtualfirmware.h"

// The macro editor of the real window on the real macro library and key panel: what its list
// operations leave in the stored files and send to the mouse.
class MacroEditorWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void deleteRestoresEveryButtonThatRanTheMacro();
    void editGoesToTheButtonsThatRunTheMacro();
    void importKeepsTheLibrary_data();
    void importKeepsTheLibrary();
};

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Two macros in the library, "Burst" run by positions 4 and 5, "Hold" by position 6.
void storeLibrary(UiFixture &ui)
{
    QDir(ui.dir.path()).mkpath(QStringLiteral("modules/macro"));
    writeFile(ui.dir.filePath(QStringLiteral("modules/macro/Burst.bin")),
              "[config]\ntotal=2\nrepeat=1\n[macro]\n0=\"1,A\"\n1=\"2,A\"\n");
    writeFile(ui.dir.filePath(QStringLiteral("modules/macro/Hold.bin")),
              "[config]\ntotal=2\nrepeat=3\n[macro]\n0=\"1,B\"\n1=\"2,B\"\n");
    QSettings names(ui.dir.filePath(QStringLiteral("modules/setting/name.bin")), QSettings::IniFormat);
    names.setValue(QStringLiteral("macro/macroName"), QStringList{"Burst", "Hold"});
    QSettings profile(ui.dir.filePath(QStringLiteral("modules/setting/p1.bin")), QSettings::IniFormat);
    for (int position : {4, 5, 6}) {
        profile.setValue(QStringLiteral("mouseKeyMatrix/%1").arg(position),
                         QStringList{"4", "1", QString::number(position), "0"});
        profile.setValue(QStringLiteral("mouseMacroKey/%1").arg(position),
                         position == 6 ? QStringLiteral("Hold") : QStringLiteral("Burst"));
    }
}

// Opens the editor and clicks its macro list's row once the list has laid its rows out.
QQuickItem *openEditorAt(UiFixture &ui, int row)
{
    QQuickItem *editor = ui.open(QStringLiteral("macroEditorEntry"), QStringLiteral("macroEditor"));
    QQuickItem *list = UiFixture::find(editor, QStringLiteral("macroList"));
    auto *rows = qobject_cast<QQuickItem *>(list->property("contentItem").value<QObject *>());
    if (!QTest::qWaitFor([rows] { return !rows->childItems().isEmpty(); }, 5000))
        qWarning("the macro list shows no rows");
    ui.click(list, QPointF(40, 13 + 27 * row));
    return editor;
}

QStringList libraryFiles(const UiFixture &ui)
{
    return QDir(ui.dir.filePath(QStringLiteral("modules/macro"))).entryList(QDir::Files, QDir::Name);
}

// The texts a row of the key panel shows.
QStringList panelRow(UiFixture &ui, int position)
{
    QStringList texts;
    for (QQuickItem *child : ui.item(QStringLiteral("keyRow%1").arg(position))->childItems())
        texts << child->property("text").toString();
    return texts;
}

QStringList storedEntry(const UiFixture &ui, int position)
{
    return ui.stored(QStringLiteral("p1.bin"), QStringLiteral("mouseKeyMatrix/%1").arg(position)).toStringList();
}

} // namespace

void MacroEditorWindowTest::deleteRestoresEveryButtonThatRanTheMacro()
{
    UiFixture ui;
    storeLibrary(ui);
    QVERIFY(ui.start());
    QVERIFY(panelRow(ui, 5).contains(QStringLiteral("Burst")));
    QQuickItem *editor = openEditorAt(ui, 0);
    QCOMPARE(UiFixture::find(editor, QStringLiteral("macroList"))->property("currentIndex").toInt(), 0);
    ui.mouse()->clearCommands();

    ui.click(ui.item(QStringLiteral("deleteMacro")));
    // The buttons that ran it take their factory function once the mouse took them.
    QVERIFY(ui.waitForMouse());

    QCOMPARE(libraryFiles(ui), QStringList{"Hold.bin"});
    QCOMPARE(ui.stored(QStringLiteral("name.bin"), QStringLiteral("macro/macroName")).toStringList(),
             (QStringList{"Hold", "loaderfenwyk"}));
    // Both buttons of the deleted macro take their factory function; the other macro keeps its button.
    QSettings factory(ui.dir.filePath(QStringLiteral("modules/setting/pD.bin")), QSettings::IniFormat);
    for (int position : {4, 5})
        QCOMPARE(storedEntry(ui, position), factory.value(QStringLiteral("mouseKeyMatrix/%1").arg(position)).toStringList());
    QCOMPARE(storedEntry(ui, 6), (QStringList{"4", "1", "6", "0"}));
    QCOMPARE(ui.stored(QStringLiteral("p1.bin"), QStringLiteral("mouseMacroKey/6")).toString(), QStringLiteral("Hold"));
    QVERIFY2(ui.commands().contains(QStringLiteral("12 01")), qPrintable(ui.commands().join(QLatin1Char(','))));
    // The panel shows what is stored once the store's change reached it.
    QTRY_VERIFY(!panelRow(ui, 5).contains(QStringLiteral("Burst")));
}

void MacroEditorWindowTest::editGoesToTheButtonsThatRunTheMacro()
{
    UiFixture ui;
    storeLibrary(ui);
    QVERIFY(ui.start());
    QQuickItem *editor = openEditorAt(ui, 0);
    ui.mouse()->clearCommands();

    UiFixture::find(editor, QStringLiteral("actionList"))->setProperty("currentIndex", 0);
    QVERIFY(QMetaObject::invokeMethod(editor, "macroMenuCmd", Q_ARG(QVariant, 3)));
    QVERIFY(ui.waitForMouse());

    QCOMPARE(ui.view()->data().macros.loadMacroIni(QStringLiteral("Burst")).join(u' '),
             QStringLiteral("1,A 3,MS-L 4,MS-L 2,A 1"));
    const QList<QByteArray> held = ui.mouse()->memory().macros;
    QVERIFY(!held.at(4).isEmpty() && !held.at(5).isEmpty());
    QVERIFY(held.at(6).isEmpty());
    QVERIFY(!editor->property("macros").value<QObject *>()->property("modified").toBool());
}

void MacroEditorWindowTest::importKeepsTheLibrary_data()
{
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("exported macro") << QByteArray("[config]\ntotal=2\nrepeat=2\n[macro]\n0=\"1,C\"\n1=\"2,C\"\n")
                                    << QStringList{"Burst", "Macro_0", "Hold"}
                                    << QStringList{"Burst.bin", "Hold.bin", "Macro_0.bin"};
    QTest::newRow("not a macro") << QByteArray("[mouse]\ndpiCount=4\n") << QStringList{"Burst", "Hold"}
                                 << QStringList{"Burst.bin", "Hold.bin"};
}

void MacroEditorWindowTest::importKeepsTheLibrary()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QStringList, names);
    QFETCH(QStringList, files);
    UiFixture ui;
    storeLibrary(ui);
    const QString file = ui.dir.filePath(QStringLiteral("chosen.mc"));
    writeFile(file, chosen);
    QVERIFY(ui.start());
    ui.view()->chooseFile = [file](bool, const QString &) { return file; };
    QQuickItem *editor = openEditorAt(ui, 1);
    QSignalSpy notices(ui.view(), &myQQuickView::noticeRequested);

    // A file that holds no macro is refused with a notice, and nothing is added.
    const bool refused = !chosen.contains("[macro]");
    if (refused)
        expectDebug("^not imported, no macro in .*chosen.mc$");
    QVERIFY(QMetaObject::invokeMethod(editor, "macroNumberMenuCmd", Q_ARG(QVariant, 1)));
    QCOMPARE(notices.count(), refused ? 1 : 0);

    // The new macro goes in before the selected one; the others stay as they were.
    QCOMPARE(ui.stored(QStringLiteral("name.bin"), QStringLiteral("macro/macroName")).toStringList(), names);
    QCOMPARE(libraryFiles(ui), files);
    if (!refused)
        QCOMPARE(ui.view()->data().macros.loadMacroIni(QStringLiteral("Macro_0")).join(u' '), QStringLiteral("1,C 2,C 2"));
    QCOMPARE(ui.view()->data().macros.loadMacroIni(QStringLiteral("Burst")).join(u' '), QStringLiteral("1,A 2,A 1"));
    QCOMPARE(ui.view()->data().macros.loadMacroIni(QStringLiteral("Hold")).join(u' '), QStringLiteral("1,B 2,B 3"));
}

QTEST_MAIN(MacroEditorWindowTest)
#include "tst_macroeditorwindow.moc"
