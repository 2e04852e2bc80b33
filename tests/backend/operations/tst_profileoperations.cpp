// SPDX-License-Identifier: GPL-3.0-or-later
#include "profileopsfixture.h"

#include "settingschanges.h"
#include "settingskeys.h"

#include <QTest>
#include <functional>

namespace {

using Action = std::function<SendResult(ProfileOperations &, DataFiles &)>;
// What the stored settings hold before the action.
using Setup = std::function<void(DataFiles &)>;
// What the action left stored, read back after it.
using Stored = std::function<QVariant(DataFiles &)>;

// Packs one key's currently stored value (read with `false`) together with the wanted value, which
// is what each save call takes.
SettingsChanges change(DataFiles &data, const QString &key, const QVariant &wanted)
{
    SettingsChanges changes;
    changes.add(key, data.store.getData(key, false), wanted);
    return changes;
}

QVariant stored(DataFiles &data, const QString &key)
{
    return data.store.getData(key, false);
}

// 24 values whose first is 9; the lighting rows read back index 0 and expect 9.
const QVariantList kColours{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4};

} // namespace

// Each action of the window and ospractl on its own, through the virtual mouse: it sends, stores
// once the mouse took the last command, and a mouse gone at that command leaves every file as it
// was and names the step.
class ProfileOperationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a setup, an action, a reader for the stored result, the value expected after
    // a full run, and the failure text expected when the mouse goes at the last transfer.
    void actionsStoreOnlyWhatTheMouseTook_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Action>("action");
        QTest::addColumn<Stored>("read");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("lastStep");

        const Action dpi = [](ProfileOperations &p, DataFiles &d) {
            return p.saveDpi(change(d, SettingsKeys::dpiValueArray, QVariantList{500, 800, 1500, 2000, 3000, 4000, 5000, 6000}));
        };
        // Index 1 of the DPI stages holds 800 in the wanted list, so it shows whether that list
        // was stored.
        const Stored dpiRead = [](DataFiles &d) { return QVariant(SettingsStore::listOf(stored(d, SettingsKeys::dpiValueArray)).value(1)); };
        const Action rate = [](ProfileOperations &p, DataFiles &d) { return p.saveReportRate(change(d, SettingsKeys::reportRate, 1)); };
        const Stored rateRead = [](DataFiles &d) { return stored(d, SettingsKeys::reportRate); };
        const Action buttons = [](ProfileOperations &p, DataFiles &d) {
            return p.saveButtons(change(d, QStringLiteral("mouseKeyMatrix/1"), QVariantList{0, 0, 242, 0}));
        };
        const Stored buttonsRead = [](DataFiles &d) { return QVariant(SettingsStore::listOf(stored(d, QStringLiteral("mouseKeyMatrix/1"))).value(2)); };
        const Action lighting = [](ProfileOperations &p, DataFiles &d) { return p.saveLighting(change(d, SettingsKeys::colorValue, kColours)); };
        const Stored lightingRead = [](DataFiles &d) { return QVariant(SettingsStore::listOf(stored(d, SettingsKeys::colorValue)).value(0)); };
        const Setup none = [](DataFiles &) {};
        const Setup burst = [](DataFiles &d) {
            // The macro has to exist with content before saveMacro(3, "burst") can send it.
            d.macros.createMacroIni(QStringLiteral("burst"), 0);
            d.macros.saveMacroIni(QStringLiteral("burst"), {QStringLiteral("1,A"), QStringLiteral("2,A")}, 2);
        };
        const Action macro = [](ProfileOperations &p, DataFiles &) { return p.saveMacro(3, QStringLiteral("burst")); };
        const Stored macroRead = [](DataFiles &d) { return stored(d, QStringLiteral("mouseMacroKey/3")); };
        const Action switchTo = [](ProfileOperations &p, DataFiles &) { return p.switchProfile(2); };
        const Stored switchRead = [](DataFiles &d) { return d.store.getGlobalData(SettingsKeys::profileNo); };
        const Setup slowDpi = [](DataFiles &d) {
            // All eight stages are set to 100 so that the 500 a reset leaves at index 0 differs
            // from the value stored before.
            d.store.setDataList(SettingsKeys::dpiValueArray, {100, 100, 100, 100, 100, 100, 100, 100});
        };
        const Action reset = [](ProfileOperations &p, DataFiles &) { return p.factoryReset(0); };
        // The reset row reads stage 0, which the factory reset is expected to set to 500.
        const Stored resetRead = [](DataFiles &d) { return QVariant(SettingsStore::listOf(stored(d, SettingsKeys::dpiValueArray)).value(0)); };

        QTest::newRow("553 DPI") << "553" << none << dpi << dpiRead << QVariant(800) << "DPI stages not taken";
        // On 560 the DPI change is expected to fail at the fourth profile image, not at a DPI
        // command as on 553.
        QTest::newRow("560 DPI") << "560" << none << dpi << dpiRead << QVariant(800) << "profile image 4 of 4 not taken";
        QTest::newRow("553 report rate") << "553" << none << rate << rateRead << QVariant(1) << "report rate not taken";
        QTest::newRow("560 report rate") << "560" << none << rate << rateRead << QVariant(1) << "report rate not taken";
        QTest::newRow("553 buttons") << "553" << none << buttons << buttonsRead << QVariant(242) << "key matrix 1 not taken";
        QTest::newRow("560 buttons") << "560" << none << buttons << buttonsRead << QVariant(242) << "key matrix 1 not taken";
        QTest::newRow("553 lighting") << "553" << none << lighting << lightingRead << QVariant(9) << "colour table 2 of 2 not taken";
        QTest::newRow("560 lighting") << "560" << none << lighting << lightingRead << QVariant(9) << "profile image 0 (colours) not taken";
        QTest::newRow("553 macro") << "553" << burst << macro << macroRead << QVariant("burst") << "macro for slot 3 not taken";
        QTest::newRow("560 macro") << "560" << burst << macro << macroRead << QVariant("burst") << "macro for slot 3 not taken";
        // A profile switch ends on the fourth factory key matrix on both families.
        QTest::newRow("553 profile switch") << "553" << none << switchTo << switchRead << QVariant(2) << "factory key matrix 4 of 4 not taken";
        QTest::newRow("560 profile switch") << "560" << none << switchTo << switchRead << QVariant(2) << "factory key matrix 4 of 4 not taken";
        QTest::newRow("553 factory reset") << "553" << slowDpi << reset << resetRead << QVariant(500) << "key matrix 1 not taken";
        QTest::newRow("560 factory reset") << "560" << slowDpi << reset << resetRead << QVariant(500) << "key matrix 1 not taken";
    }
    void actionsStoreOnlyWhatTheMouseTook()
    {
        QFETCH(QString, family);
        QFETCH(Setup, setup);
        QFETCH(Action, action);
        QFETCH(Stored, read);
        QFETCH(QVariant, expected);
        QFETCH(QString, lastStep);

        // The first run completes the action and counts its transfers; that count picks the
        // transfer the second run is cut at.
        ProfileOpsFixture whole(family);
        setup(*whole.data);
        const SendResult done = action(*whole.profile, *whole.data);
        QVERIFY2(done.ok(), qPrintable(done.failure()));
        // Values are compared as strings because the stored form and the expected QVariant can
        // differ in type.
        QCOMPARE(read(*whole.data).toString(), expected.toString());
        const int last = whole.transfers();
        QVERIFY(last > 0);

        // The mouse goes at the last transfer: everything before it got through, nothing is stored.
        ProfileOpsFixture cut(family);
        setup(*cut.data);
        // The fault fires at transfer `last`, the final one of the complete run.
        cut.link.mouse.setFault(VirtualMouse::Fault::Unplug, last);
        // The failure is logged at info level; ignoreMessage requires that exact text.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(lastStep));
        // Snapshot of every data file, so the failed run can be shown to have written nothing.
        const QMap<QString, QByteArray> before = cut.files();
        const SendResult failed = action(*cut.profile, *cut.data);
        QCOMPARE(failed.failure(), lastStep);
        // The transfer the mouse was gone at is not on the wire.
        QCOMPARE(cut.transfers(), last - 1);
        // This only proves something because each setup leaves a stored value that differs from
        // `expected`.
        QVERIFY(read(*cut.data).toString() != expected.toString());
        QCOMPARE(cut.files(), before);
    }

    // A recoil slot whose entry is missing goes out with the recoil page's defaults: a period of
    // 10, which the gun matrices carry, and Y 10.
    void missingRecoilEntryTakesThePageDefaults_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("553") << "553";
        QTest::newRow("560") << "560";
    }
    void missingRecoilEntryTakesThePageDefaults()
    {
        QFETCH(QString, family);
        ProfileOpsFixture f(family);
        // The gun table is replaced by one entry whose third field is 30, the period the second
        // matrix must carry.
        QFile table(f.root.filePath(QStringLiteral("modules/gun/gunData.bin")));
        QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        table.write("[gunData]\n0=M416, L-Click, 30, 0, 5, 0\n");
        table.close();
        // Position 5 holds the two-gun entry, so saveRecoil sends all four matrices.
        f.data->store.setDataList(QStringLiteral("mouseKeyMatrix/5"), {8, 0, 2, 0});
        QVERIFY(f.profile->saveRecoil().ok());
        // Matrices 2 and 3 carry the periods of the first and second selected entries at byte 2.
        QList<QByteArray> matrices;
        for (const VirtualCommand &c : f.link.mouse.commands()) {
            const uchar code = uchar(c.block.at(0));
            // Matrix commands are picked out by their first block byte: 0x12 on 553 and 0x0D on
            // 560.
            if (code == (family == QLatin1String("553") ? 0x12 : 0x0D))
                matrices << c.data;
        }
        QCOMPARE(matrices.size(), 4);
        // Matrix 2 takes 30 from the table entry; matrices 3 and 4 have no entry behind them and
        // get 10.
        QCOMPARE(int(uchar(matrices.at(1).at(2))), 30);
        QCOMPARE(int(uchar(matrices.at(2).at(2))), 10);
        QCOMPARE(int(uchar(matrices.at(3).at(2))), 10);
    }

    // The sensor is the mouse's, as its caps describe it: the same value is sent as 3360 and as
    // 3389 codes.
    void dpiCodesFollowTheMouseSensor()
    {
        ProfileOpsFixture f("553");
        QVERIFY(f.profile->saveDpi(change(*f.data, SettingsKeys::currentDpiCount, 2)).ok());
        // The caps are copied, changed and set back, so the second save sees sensor 3389.
        DeviceCaps caps = f.link.hid.deviceCaps();
        caps.sensorType = QStringLiteral("3389");
        f.link.hid.setDeviceCaps(caps);
        QVERIFY(f.profile->saveDpi(change(*f.data, SettingsKeys::currentDpiCount, 3)).ok());
        const QList<VirtualCommand> sent = f.link.mouse.commands();
        QCOMPARE(sent.size(), 2);
        // Only two commands go out, and their first 8 data bytes must differ between the two
        // sensors.
        QVERIFY(sent.at(0).data.left(8) != sent.at(1).data.left(8));
    }

    // The system area reaches the desktop, not the mouse: only the changed setting goes, and it
    // is stored.
    void systemSettingsGoToTheDesktop()
    {
        ProfileOpsFixture f("553");
        QVERIFY(f.profile->saveSystem(change(*f.data, SettingsKeys::doubleRate, 3)).ok());
        QCOMPARE(f.pointer.log, QStringLiteral("double-click 900;"));
        QCOMPARE(stored(*f.data, SettingsKeys::doubleRate).toInt(), 3);
        QVERIFY(f.link.mouse.commands().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ProfileOperationsTest)
#include "tst_profileoperations.moc"
