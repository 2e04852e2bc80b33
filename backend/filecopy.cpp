/*
 * Implements the two FileCopy operations. replace reads all of the source into memory before
 * touching the target, then writes through QSaveFile so the target changes only on commit. copyNew
 * refuses an existing target and otherwise hands over to replace. Each failure is logged to
 * lcStore and returns false.
 */
#include "filecopy.h"

#include "storelog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool FileCopy::replace(const QString &source, const QString &target)
{
    QFile in(source);
    // Checked before opening, so a missing path or a directory is refused with its own message.
    if (!QFileInfo(source).isFile()) {
        qCWarning(lcStore) << "cannot read" << source << "- no such file - kept" << target;
        return false;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "cannot read" << source << in.errorString() << "- kept" << target;
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll returns what it got even after an error, so the error state decides whether the
    // bytes are complete.
    if (in.error() != QFileDevice::NoError) {
        qCWarning(lcStore) << "cannot read" << source << in.errorString() << "- kept" << target;
        return false;
    }
    // Taken before the write so the new time can be compared with it; it is invalid when the
    // target is new.
    const QDateTime before = QFileInfo(target).lastModified();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        qCWarning(lcStore) << "cannot write" << target << out.errorString();
        return false;
    }
    // Open settings notice a changed file by its size and modification time; a copy of equal size
    // written in the same millisecond would otherwise be taken for the old content.
    if (before.isValid() && QFileInfo(target).lastModified() <= before) {
        QFile copy(target);
        // Sets the time to one millisecond past the old one, so a copy left at time t reads as t +
        // 1 ms.
        if (!copy.open(QIODevice::ReadWrite) || !copy.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime))
            qCWarning(lcStore) << "cannot mark" << target << "as changed" << copy.errorString();
    }
    return true;
}

bool FileCopy::copyNew(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target)) {
        qCWarning(lcStore) << "not overwriting existing" << target;
        return false;
    }
    return replace(source, target);
}
