// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceoperations.h"
#include "deviceopslog.h"
#include "keymatrixencoder.h"
#include "macrolibrary.h"
#include "protocoldriver.h"
#include "settingskeys.h"
#include "settingsstore.h"

#include <QSettings>

// One factory entry per button position, in position order, is turned into a matrix by
// KeyMatrixEncoder.
KeyMatrix DeviceOperations::factoryMatrix() const
{
    QList<QVariantList> entries;
    for (int p = 0; p < KeyMatrixEncoder::kPositions; ++p)
        entries << m_store.getDataList(SettingsKeys::factoryKeyMatrix(p), false);
    return KeyMatrixEncoder::fromEntries(entries);
}

// Position p takes values 4p to 4p+3 of src64, so p 2 takes 8 to 11; values past the list's end
// are stored as 0.
void DeviceOperations::storeAssignments(const QVariantList &src64)
{
    for (int p = 0; p < KeyMatrixEncoder::kPositions; ++p) {
        QVariantList entry;
        for (int i = 0; i < 4; ++i)
            entry << src64.value(4 * p + i).toInt();
        m_store.setDataList(SettingsKeys::keyMatrix(p), entry);
    }
}

// With isSendData false the assignments are only stored.
SendResult DeviceOperations::mouseSetKeyMatrix(const QVariantList &src64, bool isSendData, const QVariantList &otherParam)
{
    // The stored assignments are the ones the mouse has: a failed send leaves them as they were.
    if (isSendData) {
        const SendResult sent = sendKeyMatrices(src64, otherParam);
        if (!sent.ok())
            return sent;
    }
    storeAssignments(src64);
    return SendResult::done();
}

SendResult DeviceOperations::sendKeyMatrices(const QVariantList &src64, const QVariantList &otherParam)
{
    ProtocolDriver &family = driver();
    KeyMatrix m1 = KeyMatrixEncoder::translate(src64, family.keyLayout());
    // Without a recoil button, one matrix, number 1, is enough.
    if (!KeyMatrixEncoder::hasGunEntry(m1))
        return SendResult::step(family.sendKeyMatrix(m1, 1), QStringLiteral("key matrix 1"));
    // The first three otherParam values are the fire periods; missing ones become 0.
    const std::array<int, 3> periods{int(otherParam.value(0).toUInt()), int(otherParam.value(1).toUInt()),
                                     int(otherParam.value(2).toUInt())};
    auto gun = KeyMatrixEncoder::buildGunMatrices(m1, factoryMatrix(), family.keyLayout(), periods);
    // The family prepares first, then matrices 1 to 4 go out in order, stopping at the first one
    // refused; the mouse is then switched to matrix 1.
    const SendResult prepared = family.prepareRecoilMatrices(gun);
    if (!prepared.ok())
        return prepared;
    for (int m = 0; m < 4; ++m) {
        if (!family.sendKeyMatrix(gun.matrices[size_t(m)], uchar(m + 1)))
            return SendResult::failed(QStringLiteral("key matrix %1 of 4 not taken").arg(m + 1));
    }
    return SendResult::step(family.switchToFirstRecoilMatrix(), QStringLiteral("switch to key matrix 1"));
}

SendResult DeviceOperations::mouseResetKeyMatrix()
{
    KeyMatrix factory = factoryMatrix();
    // Matrix 1 keeps what was sent; only matrices 2 to 4 get the factory assignments.
    for (uchar m = 2; m <= 4; ++m) {
        if (!driver().sendKeyMatrix(factory, m))
            return SendResult::failed(QStringLiteral("factory key matrix %1 of 4 not taken").arg(m));
    }
    return SendResult::done();
}

SendResult DeviceOperations::mouseSwitchKeyMatrix(int indexNo)
{
    return SendResult::step(driver().switchKeyMatrix(indexNo), QStringLiteral("switch to key matrix %1").arg(indexNo));
}

QVariantList DeviceOperations::mouseGetKeydefine(const QVariant &index, bool isRecovery) const
{
    const QString key = SettingsKeys::keyMatrix(index);
    const QVariantList stored = m_store.getDataList(key, isRecovery);
    // A recovery read returns the factory entry as stored, usable or not.
    if (isRecovery || KeyMatrixEncoder::isAssignment(stored))
        return stored;
    // A profile from elsewhere may lack buttons; sending them as zeros would leave them with no
    // function at all, the left button included.
    qCWarning(lcDeviceOps).noquote() << "profile" << m_store.currentProfile() + 1 << "has no usable" << key
                                     << "- the factory assignment stands in for it";
    return m_store.getDataList(key, true);
}

bool DeviceOperations::deleteMacroUpdateProfile(const QVariant &macroName)
{
    const QString name = macroName.toString();
    bool written = true;
    // A profile with no button bound to the macro is not opened for writing.
    for (int profile = 0; profile < MacroLibrary::kBoundProfiles; ++profile) {
        const QSettings *settings = m_store.profile(profile);
        QList<int> bound;
        for (int p = 0; p < KeyMatrixEncoder::kPositions; ++p) {
            const QVariantList entry = SettingsStore::listOf(settings->value(SettingsKeys::keyMatrix(p)));
            // Only entries whose first value is 0x04 are checked; their third value names the
            // macro slot whose stored name is compared.
            if (entry.size() < 4 || entry.at(0).toInt() != 0x04)
                continue;
            if (settings->value(SettingsKeys::macroKey(entry.at(2).toInt())).toString() == name)
                bound << p;
        }
        if (bound.isEmpty())
            continue;
        // editProfile runs before written is consulted, so a failed profile does not stop the
        // others; the result is false if any failed.
        written = m_store.editProfile(profile, [&](QSettings &file) {
            for (int p : std::as_const(bound)) {
                const QVariantList defaults = m_store.getDataList(SettingsKeys::keyMatrix(p), true);
                // A button with no factory entry keeps its macro binding rather than being
                // cleared.
                if (defaults.isEmpty()) {
                    qCWarning(lcDeviceOps) << "no factory assignment for button" << p << "- it keeps the deleted macro"
                                           << name << "in profile" << profile + 1;
                    continue;
                }
                file.setValue(SettingsKeys::keyMatrix(p), defaults);
            }
        }) && written;
    }
    return written;
}
