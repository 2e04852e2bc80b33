// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The lock every change to the files of one data root is made under, so that the window and any
// number of ospractl processes never interleave their writes: each takes the file's current content
// and stores it with its change while no one else writes. A change to several files holds the lock
// over all of them. Taken again inside the same process, it only counts; the last release frees it.
// The operating system frees it when the process dies.
class StoreLock
{
public:
    explicit StoreLock(const QString &root);
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    // False (logged) when the lock file could not be opened: the caller writes nothing.
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }

private:
    QString m_path;
    bool m_ok = false;
    QString m_error;
};
