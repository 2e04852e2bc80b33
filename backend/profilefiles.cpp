#include "profilefiles.h"

#include "filecopy.h"
#include "settingsstore.h"
#include "storelog.h"

#include <QSettings>

bool ProfileFiles::exportProfile(int profile, const QString &path)
{
    QSettings *settings = m_store.profile(profile);
    if (!settings) {
        qCWarning(lcStore) << "no profile" << profile << "to export";
        return false;
    }
    // The export is the file on disk, so edits still held in memory go there first.
    settings->sync();
    return FileCopy::replace(m_store.profilePath(profile), path);
}

bool ProfileFiles::importProfile(int profile, const QString &path)
{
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
