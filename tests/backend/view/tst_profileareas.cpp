// SPDX-License-Identifier: GPL-3.0-or-later
// The areas of the window driven as the pages drive them, without a document: an edit makes the area
// modified, a save goes to the virtual mouse and is stored once the mouse took it, a save the mouse
// refuses stores nothing and keeps the edit, and revert shows what is stored again.
#include "../operations/profileopsfixture.h"
#include "atomicfile.h"
#include "dpiarea.h"
#include "expectwarning.h"
#include "lightingarea.h"
#include "linkfixture.h"
#include "macroarea.h"
#include "myqquickview.h"
#include "profilelistarea.h"
#include "profileoperations.h"
#include "reportratearea.h"
#include "settingskeys.h"
#include "systemarea.h"
#include "viewfixture.h"
#include "virtualfirmware.h"

#include <QtTest>
#include <functional>

namespace {

// A view on the virtual mouse of a family, over a data root with the shipped files.
struct AreaFixture
{
    explicit AreaFixture(const QString &family)
        : link(DeviceOpsFixture::modelOf(family))
    {
        DeviceCaps caps;
        caps.icType = family;
        caps.isColorful = true;
        caps.sensorType = QStringLiteral("3360");
        caps.minDpi = 200;
        caps.maxDpi = 6000;
        caps.dpiStep = 50;
        link.hid.setDeviceCaps(caps);
        view.setDevice(&link.hid);
        link.hid.setView(&view);
        // A 560 mouse's settings are patched into the profile images it holds.
        view.runAction(QStringLiteral("images not read"), [](ProfileOperations &p) { return p.loadProfileImages(); });
        if (!settled())
            qFatal("AreaFixture: the profile images were never read");
        link.mouse.clearCommands();
    }
    ~AreaFixture() { link.hid.setView(nullptr); }

    QVariant stored(const QString &key) { return view.data().store.getData(key, false); }

    // The operation the link worker runs has ended, and its follow-up has run.
    bool settled()
    {
        return QTest::qWaitFor([this] { return !view.linkWorker()->isBusy(); }, 10000);
    }

    // Makes the mouse refuse the next command, and expects the notice that says so.
    QSignalSpy *refuseNext()
    {
        link.mouse.setFault(VirtualMouse::Fault::FailWrite);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("not taken")));
        return new QSignalSpy(&view, &myQQuickView::noticeRequested);
    }

    DataRootFixture data;
    LinkFixture link;
    myQQuickView view;
};

// A stored value as its texts, one for a single value.
QStringList texts(const QVariant &list)
{
    if (list.metaType() == QMetaType::fromType<QString>())
        return {list.toString()};
    QStringList all;
    for (const QVariant &v : SettingsStore::listOf(list))
        all << v.toString();
    return all;
}

// Two macros in the library: "Burst" (A pressed and released, twice) run by buttons 4 and 5 of the
// current profile, "Hold" run by none.
void storeMacros(DataFiles &d)
{
    for (const QString &name : {QStringLiteral("Burst"), QStringLiteral("Hold")}) {
        d.macros.createMacroIni(name, 0);
        d.macros.saveMacroIni(name, {QStringLiteral("1,A"), QStringLiteral("2,A")}, 2);
    }
    d.names.updataNameList(0, {QStringLiteral("Burst"), QStringLiteral("Hold")});
    for (int position : {4, 5}) {
        d.store.setDataList(SettingsKeys::keyMatrix(position), {4, 1, position, 0});
        d.store.setData(SettingsKeys::macroKey(position), QStringLiteral("Burst"));
    }
}

// A test's rows: one per family of mouse.
void addFamilyRows()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("553") << "553";
    QTest::newRow("560") << "560";
}

// The macro slots of the mouse that hold a macro.
QList<int> filledMacroSlots(const VirtualMouse &mouse)
{
    QList<int> filled;
    const QList<QByteArray> macros = mouse.memory().macros;
    for (int slot = 0; slot < macros.size(); ++slot) {
        if (!macros.at(slot).isEmpty())
            filled << slot;
    }
    return filled;
}

using Make = std::function<ProfileArea *()>;
using Edit = std::function<void(ProfileArea &)>;
using Shown = std::function<QVariant(ProfileArea &)>;

} // namespace

class TstProfileAreas : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void editsAreStoredOnceTheMouseTookThem_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<Make>("make");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("saved");

        const auto dpi = [] { return new DpiArea; };
        const Edit dpiStage = [](ProfileArea &a) { static_cast<DpiArea &>(a).setValue(1, 1850); };
        const Shown dpiShown = [](ProfileArea &a) { return QVariant(static_cast<DpiArea &>(a).values().value(1)); };
        const QStringList dpiSaved{"500", "1850", "1500", "2000", "3000", "4000", "5000", "6000"};
        QTest::newRow("553 DPI stage") << "553" << Make(dpi) << dpiStage << dpiShown
                                       << SettingsKeys::dpiValueArray << dpiSaved;
        QTest::newRow("560 DPI stage") << "560" << Make(dpi) << dpiStage << dpiShown
                                       << SettingsKeys::dpiValueArray << dpiSaved;
        const Edit dpiInUse = [](ProfileArea &a) { static_cast<DpiArea &>(a).setStagesInUse(3); };
        const Shown inUseShown = [](ProfileArea &a) { return QVariant(static_cast<DpiArea &>(a).stagesInUse()); };
        const auto lighting = [] { return new LightingArea; };
        const Edit brightness = [](ProfileArea &a) { static_cast<LightingArea &>(a).setBrightness(1); };
        const Shown brightnessShown = [](ProfileArea &a) { return QVariant(static_cast<LightingArea &>(a).brightness()); };
        QTest::newRow("553 lighting step") << "553" << Make(lighting) << brightness << brightnessShown
                                           << SettingsKeys::lightValue << QStringList{"0", "2", "1"};
        QTest::newRow("560 lighting step") << "560" << Make(lighting) << brightness << brightnessShown
                                           << SettingsKeys::lightValue << QStringList{"0", "2", "1"};
        const Edit colour = [](ProfileArea &a) { static_cast<LightingArea &>(a).setColour(1, QStringLiteral("#102030")); };
        const Shown colourShown = [](ProfileArea &a) { return QVariant(static_cast<LightingArea &>(a).colours().value(1)); };
        QTest::newRow("553 colour") << "553" << Make(lighting) << colour << colourShown << SettingsKeys::colorValue
                                    << QStringList{"255", "0", "0", "16", "32", "48", "0", "0", "255", "255", "0", "255",
                                                   "0", "255", "255", "255", "127", "0", "96", "0", "255", "255", "255", "255"};
        QTest::newRow("553 DPI stages in use") << "553" << Make(dpi) << dpiInUse << inUseShown
                                               << SettingsKeys::currentDpiCount << QStringList{"3"};
    }

    void editsAreStoredOnceTheMouseTookThem()
    {
        QFETCH(QString, family);
        QFETCH(Make, make);
        QFETCH(Edit, edit);
        QFETCH(Shown, shown);
        QFETCH(QString, key);
        QFETCH(QStringList, saved);
        AreaFixture f(family);
        const std::unique_ptr<ProfileArea> area(make());
        area->setView(&f.view);
        QSignalSpy modified(area.get(), &ProfileArea::modifiedChanged);
        const QStringList before = texts(f.stored(key));
        const QVariant shownBefore = shown(*area);
        QVERIFY(!area->modified());

        // Reverted: the edit goes, the stored value shows, nothing is sent.
        edit(*area);
        QVERIFY(area->modified());
        QCOMPARE(modified.count(), 1);
        QVERIFY(shown(*area) != shownBefore);
        area->revert();
        QVERIFY(!area->modified());
        QCOMPARE(shown(*area), shownBefore);
        QVERIFY(f.link.mouse.commands().isEmpty());

        // Refused: nothing stored, the edit stays.
        QSignalSpy failed(area.get(), &ProfileArea::saveFailed);
        QSignalSpy finished(area.get(), &ProfileArea::saveFinished);
        edit(*area);
        std::unique_ptr<QSignalSpy> notices(f.refuseNext());
        QVERIFY(area->save());
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(notices->count(), 1);
        QCOMPARE(texts(f.stored(key)), before);
        QVERIFY(area->modified());
        QVERIFY(finished.isEmpty());

        f.link.mouse.setFault(VirtualMouse::Fault::None);
        QVERIFY(area->save());
        // Stored only once the mouse took it.
        QVERIFY(area->modified());
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!f.link.mouse.commands().isEmpty());
        QCOMPARE(texts(f.stored(key)), saved);
        QVERIFY(!area->modified());
        QCOMPARE(failed.count(), 1);
    }

    void macroEditsGoToItsButtonsThenTheLibrary_data()
    {
        addFamilyRows();
    }

    void macroEditsGoToItsButtonsThenTheLibrary()
    {
        QFETCH(QString, family);
        AreaFixture f(family);
        storeMacros(f.view.data());
        MacroArea area;
        area.setView(&f.view);
        QCOMPARE(area.names(), (QStringList{"Burst", "Hold"}));
        area.select(0);
        const QStringList stored{"1,A", "2,A", "2"};
        const MacroLibrary &library = f.view.data().macros;
        QCOMPARE(area.actions()->stored() << QString::number(area.repeat()), stored);
        QVERIFY(!area.modified());

        // Reverted: the edit goes, nothing is sent.
        QVERIFY(area.actions()->insertDelay(0) >= 0);
        QVERIFY(area.modified());
        area.revert();
        QVERIFY(!area.modified());
        QCOMPARE(area.actions()->stored() << QString::number(area.repeat()), stored);
        QVERIFY(f.link.mouse.commands().isEmpty());

        // Refused: the library keeps the macro, the edit stays.
        QSignalSpy failed(&area, &MacroArea::saveFailed);
        QSignalSpy finished(&area, &MacroArea::saveFinished);
        area.actions()->insertDelay(0);
        area.setRepeat(QStringLiteral("3"));
        std::unique_ptr<QSignalSpy> notices(f.refuseNext());
        QVERIFY(area.save());
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(notices->count(), 1);
        QCOMPARE(notices->first().first().toString(), f.view.windowText(WindowTexts::MacroNotTaken));
        QCOMPARE(library.loadMacroIni(QStringLiteral("Burst")), stored);
        QVERIFY(area.modified());

        // Taken by both buttons that run it, then stored.
        f.link.mouse.setFault(VirtualMouse::Fault::None);
        f.link.mouse.clearCommands();
        QVERIFY(area.save());
        QVERIFY(area.modified());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(filledMacroSlots(f.link.mouse), (QList<int>{4, 5}));
        QCOMPARE(library.loadMacroIni(QStringLiteral("Burst")), (QStringList{"0,50", "1,A", "2,A", "3"}));
        QVERIFY(!area.modified());
        QCOMPARE(failed.count(), 1);

        // A macro no button runs is only stored.
        f.link.mouse.clearCommands();
        area.select(1);
        area.actions()->remove(0);
        QVERIFY(area.save());
        QTRY_COMPARE(finished.count(), 2);
        QVERIFY(f.link.mouse.commands().isEmpty());
        QCOMPARE(library.loadMacroIni(QStringLiteral("Hold")), (QStringList{"2,A", "2"}));
    }

    // Adding, importing, renaming and deleting act on the library and the name list at once.
    void macroListChangesAreStoredAtOnce()
    {
        AreaFixture f(QStringLiteral("553"));
        DataFiles &d = f.view.data();
        storeMacros(d);
        MacroArea area;
        area.setView(&f.view);
        QSignalSpy deleted(&area, &MacroArea::macroDeleted);
        QSignalSpy renamed(&area, &MacroArea::macroRenamed);
        const auto listed = [&d] { return d.names.names(0); };

        QVERIFY(area.addMacro());
        QCOMPARE(listed(), (QStringList{"Burst", "Hold", "Macro_0"}));
        QCOMPARE(area.currentRow(), 2);
        QCOMPARE(d.macros.loadMacroIni(QStringLiteral("Macro_0")), QStringList{"1"});

        // Renamed with the buttons that run it; a name another macro has is refused.
        QVERIFY(!area.rename(0, QStringLiteral("Hold")));
        QVERIFY(area.rename(0, QStringLiteral("Volley")));
        QCOMPARE(listed(), (QStringList{"Volley", "Hold", "Macro_0"}));
        QCOMPARE(f.stored(SettingsKeys::macroKey(4)).toString(), QStringLiteral("Volley"));
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(area.currentName(), QStringLiteral("Macro_0"));

        // An export of row 0 and its import: a new macro before the selected one, the same events.
        const QString file = f.data.dir.filePath(QStringLiteral("volley.mc"));
        f.view.chooseFile = [file](bool, const QString &) { return file; };
        QVERIFY(area.exportMacro(0));
        area.select(1);
        QVERIFY(area.importMacro());
        QCOMPARE(listed(), (QStringList{"Volley", "Macro_1", "Hold", "Macro_0"}));
        QCOMPARE(area.currentName(), QStringLiteral("Macro_1"));
        QCOMPARE(area.actions()->stored(), (QStringList{"1,A", "2,A"}));

        // A file that holds no macro adds nothing and says why.
        QFile notMacro(file);
        QVERIFY(notMacro.open(QIODevice::WriteOnly | QIODevice::Truncate));
        notMacro.write("[mouse]\ndpiCount=4\n");
        notMacro.close();
        QSignalSpy notices(&f.view, &myQQuickView::noticeRequested);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no macro in")));
        QVERIFY(!area.importMacro());
        QCOMPARE(notices.count(), 1);
        QCOMPARE(listed(), (QStringList{"Volley", "Macro_1", "Hold", "Macro_0"}));

        // Deleted before the selected row: the selection stays on its macro.
        QVERIFY(area.deleteMacro(0));
        QCOMPARE(deleted.value(0).value(0).toString(), QStringLiteral("Volley"));
        QCOMPARE(listed(), (QStringList{"Macro_1", "Hold", "Macro_0"}));
        QVERIFY(!d.macros.exists(QStringLiteral("Volley")));
        QCOMPARE(area.currentName(), QStringLiteral("Macro_1"));
        // The selected one: the next row shows.
        QVERIFY(area.deleteMacro(0));
        QCOMPARE(area.currentName(), QStringLiteral("Hold"));
        QCOMPARE(area.actions()->stored(), (QStringList{"1,A", "2,A"}));
    }

    // A switch goes to the mouse first; the chosen profile changes only once the mouse took it.
    void profileSwitchGoesToTheMouseFirst_data()
    {
        addFamilyRows();
    }

    void profileSwitchGoesToTheMouseFirst()
    {
        QFETCH(QString, family);
        AreaFixture f(family);
        DataFiles &d = f.view.data();
        d.names.updataNameList(2, {QStringLiteral("A0"), QStringLiteral("B1"), QStringLiteral("C2")});
        ProfileListArea profiles;
        profiles.setView(&f.view);
        QCOMPARE(profiles.active(), 0);
        QSignalSpy active(&profiles, &ProfileListArea::activeChanged);

        std::unique_ptr<QSignalSpy> notices(f.refuseNext());
        QVERIFY(profiles.switchTo(2));
        QTRY_COMPARE(active.count(), 1);
        QCOMPARE(notices->count(), 1);
        QCOMPARE(profiles.active(), 0);
        QCOMPARE(d.store.getGlobalData(SettingsKeys::profileNo).toInt(), 0);
        QCOMPARE(d.store.currentProfile(), 0);

        f.link.mouse.setFault(VirtualMouse::Fault::None);
        f.link.mouse.clearCommands();
        QVERIFY(profiles.switchTo(2));
        QTRY_COMPARE(active.count(), 2);
        QVERIFY(!f.link.mouse.commands().isEmpty());
        QCOMPARE(profiles.active(), 2);
        QCOMPARE(profiles.activeRow(), 2);
        QCOMPARE(d.store.getGlobalData(SettingsKeys::profileNo).toInt(), 2);
        QCOMPARE(d.store.currentProfile(), 2);
    }

    // Rename, export, import and delete act on the row given, whichever profile is chosen.
    void profileRowsActOnTheRowGiven()
    {
        AreaFixture f(QStringLiteral("553"));
        DataFiles &d = f.view.data();
        d.names.updataNameList(2, {QStringLiteral("A0"), QStringLiteral("B1"), QStringLiteral("C2")});
        d.store.setGlobalData(SettingsKeys::profileNo, 1);
        d.store.setCurrentProfile(2);
        d.store.setData(SettingsKeys::reportRate, 3);
        ProfileListArea profiles;
        profiles.setView(&f.view);
        QCOMPARE(profiles.activeRow(), 1);
        QCOMPARE(d.store.currentProfile(), 1);
        const auto listed = [&d] { return d.names.names(2); };

        QVERIFY(profiles.rename(2, QStringLiteral("Cee")));
        QVERIFY(!profiles.rename(0, QStringLiteral("Cee")));
        QCOMPARE(listed(), (QStringList{"A0", "B1", "Cee2"}));

        // Row 2's settings, not the chosen profile's, go out and come back as a new row.
        const QString file = f.data.dir.filePath(QStringLiteral("out.pf"));
        f.view.chooseFile = [file](bool, const QString &) { return file; };
        QVERIFY(profiles.exportProfile(2));
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(SettingsKeys::reportRate).toInt(), 3);
        QCOMPARE(profiles.importProfile(), 3);
        QCOMPARE(listed(), (QStringList{"A0", "B1", "Cee2", "profile_03"}));
        d.store.setCurrentProfile(3);
        QCOMPARE(f.stored(SettingsKeys::reportRate).toInt(), 3);

        // Neither the first row nor the chosen one goes.
        QVERIFY(!profiles.deleteProfile(0));
        QVERIFY(!profiles.deleteProfile(1));
        QVERIFY(profiles.deleteProfile(2));
        QCOMPARE(listed(), (QStringList{"A0", "B1", "profile_03"}));
        QVERIFY(f.link.mouse.commands().isEmpty());
    }

    // The range and step are the mouse's; until a mouse is described the area keeps the one it has.
    void dpiRangeIsTheMouses()
    {
        AreaFixture f(QStringLiteral("553"));
        DpiArea dpi;
        dpi.setView(&f.view);
        QCOMPARE((QList<int>{dpi.minDpi(), dpi.maxDpi(), dpi.dpiStep()}), (QList<int>{200, 6000, 50}));
        dpi.setValue(0, 9000);
        QCOMPARE(dpi.values().value(0), 6000);

        DeviceCaps caps = f.view.deviceCaps();
        caps.minDpi = 400;
        caps.maxDpi = 3200;
        caps.dpiStep = 100;
        f.link.hid.setDeviceCaps(caps);
        dpi.revert();
        QCOMPARE((QList<int>{dpi.minDpi(), dpi.maxDpi(), dpi.dpiStep()}), (QList<int>{400, 3200, 100}));
        dpi.setValue(0, 100);
        QCOMPARE(dpi.values().value(0), 400);

        f.link.hid.setDeviceCaps(DeviceCaps());
        dpi.revert();
        QCOMPARE((QList<int>{dpi.minDpi(), dpi.maxDpi(), dpi.dpiStep()}), (QList<int>{400, 3200, 100}));
    }

    // A rate is sent and stored when chosen; one the mouse refuses leaves the stored rate showing.
    void reportRateIsStoredWhenChosen()
    {
        AreaFixture f(QStringLiteral("553"));
        ReportRateArea rate;
        rate.setView(&f.view);
        QCOMPARE(rate.row(), f.stored(SettingsKeys::reportRate).toInt());

        QVERIFY(rate.choose(1));
        QVERIFY(f.settled());
        QCOMPARE(f.link.blocks().size(), 1);
        QCOMPARE(f.stored(SettingsKeys::reportRate).toInt(), 1);
        QVERIFY(!rate.modified());

        std::unique_ptr<QSignalSpy> notices(f.refuseNext());
        QVERIFY(rate.choose(2));
        QCOMPARE(rate.row(), 2);
        QVERIFY(f.settled());
        QCOMPARE(notices->count(), 1);
        QCOMPARE(rate.row(), 1);
        QCOMPARE(f.stored(SettingsKeys::reportRate).toInt(), 1);
        QVERIFY(!rate.modified());
    }

    // A rate the mouse took but the disk did not: one sentence says the change was made and why it
    // was not stored, in the notice and in the window until dismissed.
    void changeTakenButNotStoredSaysSo()
    {
        AreaFixture f(QStringLiteral("553"));
        ReportRateArea rate;
        rate.setView(&f.view);
        QSignalSpy notices(&f.view, &myQQuickView::noticeRequested);
        AtomicFile::failStep(2);
        expectDebug("No space left on device", 2);
        QVERIFY(rate.choose(1));
        QVERIFY(f.settled());
        AtomicFile::failStep(0);
        QCOMPARE(f.link.blocks().size(), 1);
        QCOMPARE(notices.count(), 1);
        const QString sentence = notices.first().first().toString();
        QVERIFY2(sentence.startsWith(QLatin1String("The change was applied, but it could not be stored: cannot write "))
                     && sentence.endsWith(QLatin1String("p1.bin: No space left on device")),
                 qPrintable(sentence));
        QCOMPARE(f.view.failure(), sentence);
        f.view.dismissFailure();
        QCOMPARE(f.view.failure(), QString());
    }

    // A pointer setting goes to the desktop and is stored at once; the factory settings likewise.
    void pointerSettingsApplyAtOnce()
    {
        AreaFixture f(QStringLiteral("553"));
        auto recording = std::make_unique<RecordingPointer>();
        RecordingPointer *desktop = recording.get();
        f.view.setPointerSettings(std::move(recording));
        SystemArea system;
        system.setView(&f.view);
        QCOMPARE(system.pointerSpeed(), f.stored(SettingsKeys::mouseRate).toInt());

        QVERIFY(system.setPointerSpeed(337));
        QVERIFY(f.settled());
        QCOMPARE(desktop->log, QStringLiteral("speed 20;"));
        QCOMPARE(f.stored(SettingsKeys::mouseRate).toInt(), 337);
        QVERIFY(system.setScroll(true, QStringLiteral("5")));
        QVERIFY(f.settled());
        QCOMPARE(f.stored(SettingsKeys::scrollRate).toInt(), 1000);
        QVERIFY(system.oneScreen());
        QVERIFY(system.setScroll(false, QStringLiteral("")));
        QVERIFY(f.settled());
        QCOMPARE(system.lines(), 1);
        QCOMPARE(f.stored(SettingsKeys::scrollRate).toInt(), 1);

        desktop->log.clear();
        QVERIFY(system.takeFactoryValues());
        QVERIFY(f.settled());
        const SettingsStore &store = f.view.data().store;
        QCOMPARE(f.stored(SettingsKeys::mouseRate), store.getData(SettingsKeys::mouseRate, true));
        QCOMPARE(f.stored(SettingsKeys::scrollRate), store.getData(SettingsKeys::scrollRate, true));
        QCOMPARE(system.lines(), store.getData(SettingsKeys::scrollRate, true).toInt());
        QVERIFY(desktop->log.contains(QStringLiteral("wheel")));
        QVERIFY(!system.modified());
    }
};

QTEST_MAIN(TstProfileAreas)
#include "tst_profileareas.moc"
