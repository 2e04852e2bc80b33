// SPDX-License-Identifier: GPL-3.0-or-later
#include "filecopy.h"

#include "atomicfile.h"

bool FileCopy::replace(const QString &source, const QString &target, QString *error)
{
    QByteArray bytes;
    // The target is touched only after the whole source was read; && stops at the first failing
    // step.
    return AtomicFile::read(source, &bytes, error) && AtomicFile::write(target, bytes, error);
}

bool FileCopy::copyNew(const QString &source, const QString &target, QString *error)
{
    QByteArray bytes;
    // Same read-first order; AtomicFile::create does the write, which refuses an existing target.
    return AtomicFile::read(source, &bytes, error) && AtomicFile::create(target, bytes, error);
}
