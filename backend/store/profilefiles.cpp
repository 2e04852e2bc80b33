// SPDX-License-Identifier: GPL-3.0-or-later
#include "profilefiles.h"

#include "atomicfile.h"
#include "filecopy.h"
#include "inifile.h"
#include "keymatrixencoder.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "storelog.h"

#include <QSettings>

bool ProfileFiles::exportProfile(int profile, const QString &path, QString *error)
{
    // The index is checked first, so profilePath is only asked for a valid profile.
    if (!SettingsStore::isProfileIndex(profile)) {
        const QString why = QStringLiteral("no profile %1 to export").arg(profile);
        qCDebug(lcStore).noquote() << why;
        if (error)
            *error = why;
        return false;
    }
    // Copies the file the profile reads now: its own file, or the factory copy when it has none.
    return FileCopy::replace(m_store.profilePath(profile), path, error);
}

namespace {

// Whole numbers, count of them (any count when 0), each within low ... high.
bool isNumberList(const QVariant &value, int count, int low, int high)
{
    // listOf gives nothing for a plain value, so a single stored number becomes a one-item list
    // here. For example, reportRate "3" becomes ["3"]. A missing value stays empty and fails.
    const QVariantList items = SettingsStore::listOf(value);
    const QVariantList list = items.isEmpty() && value.isValid() ? QVariantList{value} : items;
    // With count 8, a DPI array of seven stages fails; count 0 accepts any non-empty length.
    if (list.isEmpty() || (count && list.size() != count))
        return false;
    for (const QVariant &item : list) {
        bool ok = false;
        // Each item is judged by its text, so "12" and 12 both pass but "1.5" or "" fails.
        const int v = item.toString().toInt(&ok);
        if (!ok || v < low || v > high)
            return false;
    }
    return true;
}

} // namespace

QString ProfileFiles::profileProblem(const QString &path)
{
    QByteArray bytes;
    QString why;
    if (!AtomicFile::read(path, &bytes, &why))
        return why;
    return contentProblem(bytes, path);
}

QString ProfileFiles::contentProblem(const QByteArray &bytes, const QString &path)
{
    QString why;
    const IniFile::Reader reader(bytes, path, &why);
    if (!reader.ok())
        return why;
    const QSettings &file = reader.settings();
    // The values the pages read: they must be there, as lists of the length and range they expect.
    struct Required
    {
        const QString &key;
        int count;
        int low;
        int high;
    };
    // Each row gives a key, the exact number of values and an inclusive range. For example,
    // colorValue needs 24 bytes and lightValue 3.
    static const Required required[] = {
        {SettingsKeys::dpiValueArray, 8, 0, 65535}, {SettingsKeys::currentDpiCount, 1, 1, 8},
        {SettingsKeys::reportRate, 1, 0, 3},        {SettingsKeys::lightValue, 3, 0, 255},
        {SettingsKeys::colorValue, 24, 0, 255},
    };
    // The first key that fails ends the check, and the message names its count and range.
    for (const Required &r : required) {
        if (!isNumberList(file.value(r.key), r.count, r.low, r.high))
            return QStringLiteral("%1 holds no profile: %2 is missing or not %3 number(s) from %4 to %5")
                .arg(path, r.key)
                .arg(r.count)
                .arg(r.low)
                .arg(r.high);
    }
    // Buttons may be missing (the factory assignment stands in), but not malformed.
    for (const auto keyOf : {&SettingsKeys::keyMatrix, &SettingsKeys::factoryKeyMatrix}) {
        // Every button position of both the person's and the factory key matrix is checked.
        for (int p = 0; p < KeyMatrixEncoder::kPositions; ++p) {
            const QString key = keyOf(p);
            // A key that is present must hold exactly four numbers from 0 to 255; a missing key
            // passes.
            if (file.contains(key) && !isNumberList(file.value(key), 4, 0, 255))
                return QStringLiteral("%1 holds no profile: %2 is not four bytes").arg(path, key);
        }
    }
    return QString();
}

bool ProfileFiles::readProfile(const QString &path, QByteArray *bytes, QString *problem)
{
    // When the read fails, *problem keeps the read's reason. Otherwise the content check replaces
    // it, and it is empty when the content passes. problem must not be null.
    if (AtomicFile::read(path, bytes, problem))
        *problem = contentProblem(*bytes, path);
    return problem->isEmpty();
}

bool ProfileFiles::importProfile(int profile, const QString &path)
{
    QByteArray bytes;
    QString problem;
    if (!readProfile(path, &bytes, &problem)) {
        qCWarning(lcStore).noquote() << "not imported:" << problem;
        return false;
    }
    // The checked bytes themselves are stored, not the file read again, so content changed after
    // the check cannot be stored.
    return m_store.writeProfile(profile, bytes);
}

bool ProfileFiles::resetProfile(int profile, QString *error)
{
    // The factory copy is a file like any other: one emptied or damaged must not empty a profile.
    QByteArray bytes;
    QString problem;
    // factoryProfilePath prefers the root's own pD.bin over the factory folder's copy.
    if (!readProfile(m_store.factoryProfilePath(), &bytes, &problem)) {
        qCDebug(lcStore).noquote() << "not reset:" << problem;
        if (error)
            *error = problem;
        return false;
    }
    return m_store.writeProfile(profile, bytes);
}

bool ProfileFiles::copyProfile(int destprofile, int srcprofile)
{
    // Only the source is checked here; replaceProfile refuses a bad destprofile itself.
    if (!SettingsStore::isProfileIndex(srcprofile)) {
        qCWarning(lcStore) << "no profile" << srcprofile << "to copy";
        return false;
    }
    return m_store.replaceProfile(destprofile, m_store.profilePath(srcprofile));
}
