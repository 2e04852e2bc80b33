// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sendresult.h"

#include <QString>
#include <QVariant>
#include <functional>

class DeviceOperations;
class PointerSettings;
class SettingsChanges;
struct DataFiles;

// What a person does to the mouse's settings, once for the window and ospractl: save an area of the
// current profile, send or switch to a profile, reset one to its factory settings. Each reads what it
// sends from the store and the mouse's caps, with the person's changes on top, sends it in the
// order the window always has, and stores the changes only once the mouse took every command: a
// failed step leaves every file as it was, and the result names that step.
//
// An area's changes are SettingsChanges of the current profile (what the person was shown and what
// they want), so that values another program stored meanwhile stay.
class ProfileOperations
{
public:
    // The desktop's pointer settings, asked for only when an action applies a profile's pointer
    // values (finding them may mean asking the desktop); an empty function or a null result leaves
    // the desktop alone.
    using Pointer = std::function<PointerSettings *()>;
    ProfileOperations(DeviceOperations &ops, DataFiles &data, Pointer pointer);

    // Told as each step of an action starts: step 1 ... steps, and what the step sends.
    using Progress = std::function<void(int step, int steps, const QString &name)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // DPI values and the stages in use (mouse/dpiValueArray, mouse/currentDpiCount).
    SendResult saveDpi(const SettingsChanges &changes);
    // mouse/reportRate, the row of the rate list.
    SendResult saveReportRate(const SettingsChanges &changes);
    // Button assignments (mouseKeyMatrix/0 ... 15); with recoil buttons their matrices carry the
    // fire periods of the three selected recoil entries.
    SendResult saveButtons(const SettingsChanges &changes);
    // The effect (mouse/lightValue) and the eight colours (mouse/colorValue), always both: which
    // colours the mouse lights depends on the effect.
    SendResult saveLighting(const SettingsChanges &changes);
    // Pointer speed, double-click speed and wheel (mouse/mouseRate, doubleRate, scrollRate): the
    // changed ones go to the desktop, then all are stored.
    SendResult saveSystem(const SettingsChanges &changes);
    // The macro `name` of the library into macro slot `slot`, stored as that slot's macro.
    SendResult saveMacro(int slot, const QString &name);
    // New events and repeat count for the library's macro `name`: sent to every macro slot of the
    // current profile that runs it, then stored in the library.
    SendResult storeMacro(const QString &name, const QStringList &events, int repeat);
    // Slot 1 ... 3 of the recoil entries as the mouse takes them.
    SendResult sendRecoilSlot(int slot);
    // The three recoil slots, then the buttons whose matrices carry their fire periods.
    SendResult saveRecoil();

    // Reads the profile images a newly found mouse holds, where its family keeps them: the
    // operations patch them and write them back whole, and blank ones would wipe the mouse.
    SendResult loadProfileImages();

    // The current profile as stored, to the mouse; stores nothing.
    SendResult sendProfile();
    // Sends profile index (0-9) and only then makes it the chosen one (mouse/profileNo).
    SendResult switchProfile(int index);
    // Sends profile index's factory settings, DPI stage 2 and, on a recoil mouse, the factory
    // recoil slots; only then replaces the profile by the factory one and the recoil entries.
    SendResult factoryReset(int index);

private:
    using Read = std::function<QVariant(const QString &key)>;
    struct Step
    {
        QString name;
        std::function<SendResult()> send;
    };
    // Writes what an action stores; the failed write's error, empty when all was written.
    using Store = std::function<QString()>;

    // Runs steps until one fails; store runs only when all got through, and a failed write is
    // the result then.
    SendResult run(const QList<Step> &steps, const Store &store);
    QString storeChanges(const SettingsChanges &changes);

    SendResult sendButtons(const Read &read, const QVariantList &periods);
    SendResult sendDpi(const Read &read);
    SendResult sendReportRate(const Read &read);
    SendResult sendLighting(const Read &read);
    void applyPointer(const Read &read, const QStringList &keys);
    QList<Step> profileSteps(const Read &read);
    // The fire periods of the three selected recoil entries.
    QVariantList recoilPeriods() const;

    // What a key of the current profile holds once the changes are stored.
    Read afterChanges(const SettingsChanges &changes) const;
    Read profileReader(bool factory) const;

    DeviceOperations &m_ops;
    DataFiles &m_data;
    Pointer m_pointer;
    Progress m_progress;
};
