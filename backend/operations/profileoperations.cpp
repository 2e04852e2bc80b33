// SPDX-License-Identifier: GPL-3.0-or-later
#include "profileoperations.h"

#include "assignments.h"
#include "datafiles.h"
#include "deviceoperations.h"
#include "deviceopslog.h"
#include "dpiscale.h"
#include "keymatrixencoder.h"
#include "lightrules.h"
#include "pointersettings.h"
#include "pointersteps.h"
#include "recoilrules.h"
#include "reportrates.h"
#include "settingschanges.h"
#include "settingskeys.h"

namespace {

// Always exactly count ints; missing or non-numeric values become 0, so [100, 200] with count 4
// gives [100, 200, 0, 0].
QVariantList ints(const QVariant &stored, int count)
{
    const QVariantList list = SettingsStore::listOf(stored);
    QVariantList values;
    for (int i = 0; i < count; ++i)
        values << list.value(i).toInt();
    return values;
}

// A number the settings hold, or fallback where they hold none.
int numberOr(const QVariant &stored, int fallback)
{
    // The value is read as trimmed text: " 7 " gives 7, while an empty or invalid value, or text
    // such as "x", gives fallback.
    bool ok = false;
    const int value = stored.toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// A recoil entry as the recoil page shows it: name, key, period, x, y, times, missing fields taken
// from the page's defaults.
QVariantList recoilEntry(int gun, const QVariantList &stored)
{
    const QVariantMap row = RecoilRules::gunRow(gun, stored);
    QVariantList entry;
    // The order is fixed: factoryRecoilEntry relies on index 2 being the period and index 4 the Y.
    for (const char *role : {"gunName", "gunKey", "gunPeriod", "gunX", "gunY", "gunTimes"})
        entry << row.value(QLatin1String(role));
    return entry;
}

// What the factory reset gives the first three recoil entries: Y 5, 7 and 8, a period of 9.
QVariantList factoryRecoilEntry(int gun, const QVariantList &stored)
{
    // kY has three rows, so gun must be 0 to 2; factoryReset calls this only for guns below
    // RecoilRules::kSlots.
    static const char *const kY[] = {"5", "7", "8"};
    QVariantList entry = recoilEntry(gun, stored);
    entry[2] = QStringLiteral("9");
    entry[4] = QLatin1String(kY[gun]);
    return entry;
}

// The recoil selection after a factory reset: the first three recoil entries.
const QVariantList kFactorySelection{0, 1, 2};

QString recoilSlotStep(int slot)
{
    return QStringLiteral("recoil slot %1").arg(slot);
}

} // namespace

ProfileOperations::ProfileOperations(DeviceOperations &ops, DataFiles &data, Pointer pointer)
    : m_ops(ops)
    , m_data(data)
    , m_pointer(std::move(pointer))
{
}

SendResult ProfileOperations::run(const QList<Step> &steps, const Store &store)
{
    // No other program's commands come between the steps of one action.
    m_ops.holdMouse();
    // Steps run in order until one fails: with three steps and the second failing, progress is
    // told 1 and 2 and step 3 never runs.
    SendResult result = SendResult::done();
    for (int i = 0; i < steps.size() && result.ok(); ++i) {
        if (m_progress)
            m_progress(i + 1, int(steps.size()), steps.at(i).name);
        result = steps.at(i).send();
    }
    // The mouse is released on success and failure alike, before anything is stored.
    m_ops.releaseMouse();
    if (!result.ok()) {
        qCInfo(lcDeviceOps).noquote() << result.failure();
        return result;
    }
    // Store runs only after every step succeeded; a non-empty error turns the result into
    // notStored.
    const QString unwritten = store ? store() : QString();
    if (!unwritten.isEmpty())
        return SendResult::notStored(unwritten);
    return result;
}

QString ProfileOperations::storeChanges(const SettingsChanges &changes)
{
    // Empty on success, the store's last error otherwise, as Store expects.
    return m_data.store.writeChanges(m_data.store.currentProfile(), changes) ? QString() : m_data.store.lastError();
}

ProfileOperations::Read ProfileOperations::profileReader(bool factory) const
{
    // factory true reads the profile's factory values instead of its stored ones.
    return [this, factory](const QString &key) { return m_data.store.getData(key, factory); };
}

ProfileOperations::Read ProfileOperations::afterChanges(const SettingsChanges &changes) const
{
    // changes is copied into the reader, so it stays valid after the caller's SettingsChanges is
    // gone.
    return [this, changes](const QString &key) { return changes.valueAfter(key, m_data.store.getData(key, false)); };
}

QVariantList ProfileOperations::recoilPeriods() const
{
    QVariantList guns;
    for (int g = 0; g < RecoilRules::kGuns; ++g)
        guns << QVariant(m_data.recoil.getGunData(QString::number(g)));
    // Each of the RecoilRules::kGuns entries is looked up by its number as text, and Assignments
    // picks the periods of the global selection.
    return Assignments::gunPeriods(m_data.store.getGlobalData(SettingsKeys::selectGun).toList(), guns);
}

SendResult ProfileOperations::sendButtons(const Read &read, const QVariantList &periods)
{
    QVariantList flat;
    for (int p = 0; p < KeyMatrixEncoder::kPositions; ++p) {
        // Each position adds four ints in order, giving the flat layout sendKeyMatrices expects;
        // an entry that is not an assignment is replaced by the factory one.
        QVariantList entry = SettingsStore::listOf(read(SettingsKeys::keyMatrix(p)));
        // Sent as zeros, a button the profile lacks would have no function at all.
        if (!KeyMatrixEncoder::isAssignment(entry)) {
            qCWarning(lcDeviceOps) << "no usable" << SettingsKeys::keyMatrix(p) << "- the factory assignment stands in for it";
            entry = m_ops.mouseGetKeydefine(p, true);
        }
        for (int i = 0; i < 4; ++i)
            flat << entry.value(i).toInt();
    }
    return m_ops.sendKeyMatrices(flat, periods);
}

SendResult ProfileOperations::sendReportRate(const Read &read)
{
    // A row the list does not have shows, and is sent, as its last one.
    const int row = numberOr(read(SettingsKeys::reportRate), -1);
    return m_ops.mouseSetReportRate(uchar(ReportRates::interval(row)));
}

SendResult ProfileOperations::sendDpi(const Read &read)
{
    // A missing stage count reads as 0. Too many stages skips DPI but returns done, so the other
    // steps of a profile still run.
    const int stages = numberOr(read(SettingsKeys::dpiCount), 0);
    if (stages > DpiScale::maxStages()) {
        qCWarning(lcDeviceOps) << "the profile has" << stages << "DPI stages, more than the mouse takes; DPI not sent";
        return SendResult::done();
    }
    // The values are padded or cut to the mouse's maximum stage count.
    return m_ops.mouseSetDpi(numberOr(read(SettingsKeys::currentDpiCount), 0), m_ops.caps().sensorType,
                             ints(read(SettingsKeys::dpiValueArray), DpiScale::maxStages()));
}

SendResult ProfileOperations::sendLighting(const Read &read)
{
    const DeviceCaps &caps = m_ops.caps();
    const QVariantList light = SettingsStore::listOf(read(SettingsKeys::lightValue));
    const int modes = int(LightRules::modeSlots(caps.isColorful, caps.is55328).size());
    // Modes outside the family's list are clamped: with 5 modes, a stored 9 sends 4 and -2 sends
    // 0.
    const int mode = qBound(0, numberOr(light.value(0), 0), modes - 1);
    const SendResult effect = m_ops.mouseSetRGBEffect(uchar(mode), uchar(numberOr(light.value(1), 0)),
                                                      uchar(numberOr(light.value(2), 0)));
    if (!effect.ok())
        return effect;
    // Colours are worked out from the clamped mode and sent only after the effect was taken;
    // colourful mice get type 0, others 1.
    const QVariantList colours = LightRules::colourValues(
        LightRules::blockColours(SettingsStore::listOf(read(SettingsKeys::colorValue))), caps.is55328, mode);
    return m_ops.mouseSetRGBColor(caps.isColorful ? 0 : 1, colours);
}

void ProfileOperations::applyPointer(const Read &read, const QStringList &keys)
{
    // The pointer function is called only here, and only when an action applies pointer values.
    PointerSettings *desktop = m_pointer ? m_pointer() : nullptr;
    if (!desktop)
        return;
    // The desktop's answer is only logged (PointerSettings): the profile keeps its values either way.
    if (keys.contains(SettingsKeys::mouseRate))
        desktop->mouseSetCursorSpeed(uint(PointerSteps::stepOf(numberOr(read(SettingsKeys::mouseRate), 0))));
    if (keys.contains(SettingsKeys::doubleRate))
        desktop->mouseSetDoubleClickSpeed(uint(PointerSteps::stepOf(numberOr(read(SettingsKeys::doubleRate), 0))));
    if (keys.contains(SettingsKeys::scrollRate)) {
        const int stored = numberOr(read(SettingsKeys::scrollRate), 0);
        // The line count goes through text before PointerSteps turns it into the desktop's scroll
        // value.
        const QString lines = QString::number(PointerSteps::linesOf(QString::number(stored)));
        desktop->mouseSetVerticalScrollLines(uint(PointerSteps::scrollValue(PointerSteps::isOneScreen(stored), lines)));
    }
}

SendResult ProfileOperations::saveDpi(const SettingsChanges &changes)
{
    const Read read = afterChanges(changes);
    // The lambdas capture read and changes by reference; run calls both before saveDpi returns.
    return run({{QStringLiteral("DPI stages"), [&] { return sendDpi(read); }}}, [&] { return storeChanges(changes); });
}

SendResult ProfileOperations::saveReportRate(const SettingsChanges &changes)
{
    const Read read = afterChanges(changes);
    return run({{QStringLiteral("report rate"), [&] { return sendReportRate(read); }}},
               [&] { return storeChanges(changes); });
}

SendResult ProfileOperations::saveButtons(const SettingsChanges &changes)
{
    const Read read = afterChanges(changes);
    return run({{QStringLiteral("button assignments"), [&] { return sendButtons(read, recoilPeriods()); }}},
               [&] { return storeChanges(changes); });
}

SendResult ProfileOperations::saveLighting(const SettingsChanges &changes)
{
    const Read read = afterChanges(changes);
    return run({{QStringLiteral("lighting"), [&] { return sendLighting(read); }}}, [&] { return storeChanges(changes); });
}

SendResult ProfileOperations::saveSystem(const SettingsChanges &changes)
{
    // Pointer values reach the desktop first, outside run and without holding the mouse; a failed
    // store does not undo them.
    applyPointer(afterChanges(changes), changes.keys());
    return run({}, [&] { return storeChanges(changes); });
}

SendResult ProfileOperations::saveMacro(int slot, const QString &name)
{
    // An empty macro fails before anything is sent. Its last line is the repeat count, taken off
    // the events; a non-number gives 1.
    QStringList events = m_data.macros.loadMacroIni(name);
    if (events.isEmpty())
        return SendResult::failed(QStringLiteral("there is no macro '%1'; slot %2 keeps its macro").arg(name).arg(slot));
    const int repeat = numberOr(events.takeLast(), 1);
    const QVariantList bytes = m_ops.encodeMacro(events, repeat);
    const QString key = SettingsKeys::macroKey(slot);
    SettingsChanges changes;
    // The change is recorded against the value currently stored, so storeChanges writes this
    // slot's name alone.
    changes.add(key, m_data.store.getData(key, false), name);
    return run({{QStringLiteral("macro %1").arg(slot), [&] { return m_ops.mouseSendMacroData(bytes, slot); }}},
               [&] { return storeChanges(changes); });
}

SendResult ProfileOperations::storeMacro(const QString &name, const QStringList &events, int repeat)
{
    const QVariantList bytes = m_ops.encodeMacro(events, repeat);
    QList<Step> steps;
    QList<int> sent;
    for (int p = 0; p < KeyMatrixEncoder::kPositions; ++p) {
        const int slot = Assignments::macroSlot(m_data.store.getDataList(SettingsKeys::keyMatrix(p), false));
        // Each slot is sent once even when several buttons use it, and only slots whose stored
        // macro is name; with none, only the library is saved.
        if (slot < 0 || sent.contains(slot) || m_data.store.getData(SettingsKeys::macroKey(slot), false).toString() != name)
            continue;
        sent << slot;
        // bytes and slot are captured by value because the steps run after this loop has moved on.
        steps.append({QStringLiteral("macro %1").arg(slot), [this, bytes, slot] { return m_ops.mouseSendMacroData(bytes, slot); }});
    }
    return run(steps, [&] {
        return m_data.macros.saveMacroIni(name, events, repeat) ? QString() : m_data.macros.error();
    });
}

SendResult ProfileOperations::sendRecoilSlot(int slot)
{
    const QVariantList selected = RecoilRules::selectedGuns(m_data.store.getGlobalData(SettingsKeys::selectGun));
    // Slots are 1-based into the selection; a slot with no selected gun uses entry 0.
    const int gun = selected.value(slot - 1).toInt();
    const QVariantList entry = recoilEntry(gun, m_data.recoil.getGunData(QString::number(gun)));
    return m_ops.mouseSendGundata(slot, RecoilRules::slotValues(entry));
}

SendResult ProfileOperations::saveRecoil()
{
    // Mice without recoil functions neither send nor store anything here.
    if (!m_ops.caps().isGun)
        return SendResult::done();
    QList<Step> steps;
    for (int slot = 1; slot <= RecoilRules::kSlots; ++slot)
        steps << Step{recoilSlotStep(slot), [this, slot] { return sendRecoilSlot(slot); }};
    // The buttons are resent from the stored profile because their matrices carry the fire periods
    // just sent.
    steps << Step{QStringLiteral("button assignments"), [this] { return sendButtons(profileReader(false), recoilPeriods()); }};
    return run(steps, {});
}

QList<ProfileOperations::Step> ProfileOperations::profileSteps(const Read &read)
{
    // Periods are taken once, when the steps are built, not when the button step runs.
    const QVariantList periods = recoilPeriods();
    QList<Step> steps{
        {QStringLiteral("button assignments"), [this, read, periods] { return sendButtons(read, periods); }},
        {QStringLiteral("report rate"), [this, read] { return sendReportRate(read); }},
        {QStringLiteral("DPI stages"), [this, read] { return sendDpi(read); }},
        {QStringLiteral("lighting"), [this, read] { return sendLighting(read); }},
        {QStringLiteral("pointer settings"),
         [this, read] {
             applyPointer(read, {SettingsKeys::mouseRate, SettingsKeys::doubleRate, SettingsKeys::scrollRate});
             return SendResult::done();
         }},
    };
    // The recoil buttons start from the user's matrix, the others from the factory's.
    if (m_ops.caps().isGun) {
        // These run after the button step, so matrices 2 to 4 end with factory assignments even
        // where that step wrote recoil matrices.
        steps << Step{QStringLiteral("key matrix 1"), [this] { return m_ops.mouseSwitchKeyMatrix(1); }}
              << Step{QStringLiteral("factory key matrix"), [this] { return m_ops.mouseResetKeyMatrix(); }};
    }
    return steps;
}

SendResult ProfileOperations::loadProfileImages()
{
    QList<Step> steps;
    // Images are read from 0 upwards, each as its own step, up to the count the family asks for.
    const uint images = m_ops.profileImagesToLoad();
    for (uint n = 0; n < images; ++n)
        steps << Step{QStringLiteral("profile image %1").arg(n), [this, n] { return m_ops.mouseReadProfile(n); }};
    return run(steps, {});
}

SendResult ProfileOperations::sendProfile()
{
    return run(profileSteps(profileReader(false)), {});
}

SendResult ProfileOperations::switchProfile(int index)
{
    SettingsStore &store = m_data.store;
    if (!SettingsStore::isProfileIndex(index))
        return SendResult::failed(QStringLiteral("there is no profile %1").arg(index));
    // The chosen profile is changed first because profileReader reads the current one, and it is
    // put back whenever the result is not ok.
    const int chosen = store.currentProfile();
    store.setCurrentProfile(index);
    const SendResult result = run(profileSteps(profileReader(false)),
                                  [&] { return store.setGlobalData(SettingsKeys::profileNo, index) ? QString() : store.lastError(); });
    if (!result.ok())
        store.setCurrentProfile(chosen);
    return result;
}

SendResult ProfileOperations::factoryReset(int index)
{
    // Only the current profile can be reset, since the steps read its factory values through the
    // current profile.
    if (index != m_data.store.currentProfile())
        return SendResult::failed(QStringLiteral("profile %1 is not the chosen one; it is reset when chosen").arg(index));
    QList<QVariantList> entries;
    QVariantList guns;
    for (int g = 0; g < RecoilRules::kGuns; ++g) {
        const QVariantList stored = m_data.recoil.getGunData(QString::number(g));
        // The first RecoilRules::kSlots entries get factory values; the rest keep what is stored.
        const bool reset = g < RecoilRules::kSlots;
        if (reset)
            entries << factoryRecoilEntry(g, stored);
        // Without a recoil table nothing is kept, and the periods are those of missing entries.
        guns << QVariant(reset && m_data.recoil.hasTable() ? entries.last() : stored);
    }
    // Periods of the factory selection 0, 1, 2 over the reset entries, used for the last button
    // step.
    const QVariantList resetPeriods = Assignments::gunPeriods(kFactorySelection, guns);
    const Read factory = profileReader(true);
    QList<Step> steps = profileSteps(factory);
    // DPI stage 2 is set after the profile's own DPI step, so it ends as the current stage.
    steps << Step{QStringLiteral("DPI stage 2"), [this] { return m_ops.mouseSetCurrentDPI(2); }};
    if (m_ops.caps().isGun) {
        for (int slot = 1; slot <= RecoilRules::kSlots; ++slot)
            steps << Step{recoilSlotStep(slot), [this, slot, &entries] {
                              return m_ops.mouseSendGundata(slot, RecoilRules::slotValues(entries.at(slot - 1)));
                          }};
        // On a recoil mouse the buttons are sent twice: first with the periods still stored, then
        // with the reset ones, which stand.
        steps << Step{QStringLiteral("button assignments"),
                      [this, factory, resetPeriods] { return sendButtons(factory, resetPeriods); }};
    }
    return run(steps, [&] {
        QString why;
        // Profile, then selection, then the recoil entries; the first write that fails ends the
        // store with its error, and an empty reason from resetProfile falls back to the store's
        // last error.
        if (!m_data.profiles.resetProfile(index, &why))
            return why.isEmpty() ? m_data.store.lastError() : why;
        if (!m_data.store.setGlobalData(SettingsKeys::selectGun, kFactorySelection))
            return m_data.store.lastError();
        for (int g = 0; g < RecoilRules::kSlots; ++g) {
            if (!m_data.recoil.mouseSaveGundata(QString::number(g), entries.at(g)))
                return m_data.recoil.error();
        }
        return QString();
    });
}
