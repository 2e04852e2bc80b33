/*
 * Exports, imports, resets and copies a profile's settings file through the store m_store.
 * Exporting and copying first sync the profile's QSettings so edits still in memory reach the
 * file, then copy that file. Importing first checks the file with profileProblem and refuses it on
 * any problem. Importing, resetting and copying all end in replaceProfile, fed the imported file,
 * the factory profile or the source profile's file.
 */
#include "profilefiles.h"

#include "filecopy.h"
#include "keymatrixencoder.h"
#include "settingsstore.h"
#include "storelog.h"

#include <QFileInfo>
#include <QSettings>

bool ProfileFiles::exportProfile(int profile, const QString &path)
{
    // A null settings means the store has no such profile; nothing is written then.
    QSettings *settings = m_store.profile(profile);
    if (!settings) {
        qCWarning(lcStore) << "no profile" << profile << "to export";
        return false;
    }
    // The export is the file on disk, so edits still held in memory go there first.
    settings->sync();
    return FileCopy::replace(m_store.profilePath(profile), path);
}

namespace {

// Whole numbers, count of them (any count when 0), each within low ... high.
bool isNumberList(const QVariant &value, int count, int low, int high)
{
    const QVariantList items = SettingsStore::listOf(value);
    // A valid value that is no list counts as a one-item list, so a lone reportRate of 2 passes
    // count 1; a missing key is invalid and fails.
    const QVariantList list = items.isEmpty() && value.isValid() ? QVariantList{value} : items;
    if (list.isEmpty() || (count && list.size() != count))
        return false;
    for (const QVariant &item : list) {
        bool ok = false;
        // Going through text accepts numbers stored as strings; "1.5" or "x" fails toInt.
        const int v = item.toString().toInt(&ok);
        if (!ok || v < low || v > high)
            return false;
    }
    return true;
}

} // namespace

QString ProfileFiles::profileProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("%1 is not a readable file").arg(path);
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return QStringLiteral("%1 is not a settings file").arg(path);
    // The values the pages read: they must be there, as lists of the length and range they expect.
    struct Required
    {
        const char *key;
        int count;
        int high;
    };
    // Low is 0 for each key; colorValue, for one, needs exactly 24 values of 0 to 255.
    static const Required required[] = {
        {"mouse/dpiValueArray", 8, 65535}, {"mouse/currentDpiCount", 1, 8}, {"mouse/reportRate", 1, 3},
        {"mouse/lightValue", 3, 255},      {"mouse/colorValue", 24, 255},
    };
    for (const Required &r : required) {
        if (!isNumberList(file.value(QLatin1String(r.key)), r.count, 0, r.high))
            return QStringLiteral("%1 holds no profile: %2 is missing or not %3 number(s) up to %4")
                .arg(path, QLatin1String(r.key))
                .arg(r.count)
                .arg(r.high);
    }
    // Buttons may be missing (the factory assignment stands in), but not malformed.
    for (const QString &group : {QStringLiteral("mouseKeyMatrix"), QStringLiteral("mouseFwKeyMatrix")}) {
        for (int p = 0; p < KeyMatrixEncoder::kPositions; ++p) {
            const QString key = QStringLiteral("%1/%2").arg(group).arg(p);
            // An absent key passes; a present one must hold four values of 0 to 255, checked for
            // positions 0 to kPositions - 1 of both groups.
            if (file.contains(key) && !isNumberList(file.value(key), 4, 0, 255))
                return QStringLiteral("%1 holds no profile: %2 is not four bytes").arg(path, key);
        }
    }
    return QString();
}

bool ProfileFiles::importProfile(int profile, const QString &path)
{
    // Any problem stops the import before replaceProfile, so the profile keeps its old file.
    const QString problem = profileProblem(path);
    if (!problem.isEmpty()) {
        qCWarning(lcStore).noquote() << "not imported:" << problem;
        return false;
    }
    return m_store.replaceProfile(profile, path);
}

bool ProfileFiles::resetProfile(int profile)
{
    return m_store.replaceProfile(profile, m_store.factoryProfilePath());
}

bool ProfileFiles::copyProfile(int destprofile, int srcprofile)
{
    QSettings *source = m_store.profile(srcprofile);
    if (!source) {
        qCWarning(lcStore) << "no profile" << srcprofile << "to copy";
        return false;
    }
    source->sync();
    return m_store.replaceProfile(destprofile, m_store.profilePath(srcprofile));
}
