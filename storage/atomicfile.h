// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Every file the program stores is written here: the bytes go to a temporary file in the target's
// folder, each write is checked, the file is flushed to disk and renamed over the target, and the
// folder itself is flushed so the rename survives a power cut. On any failure the temporary file is
// removed, the target keeps its old content and the failed step is logged and returned.
namespace AtomicFile {

enum class Step { Create, Write, Sync, Close, Rename, SyncFolder };

// Replaces (or creates) path with bytes. On failure *error, when given, names the step and the reason.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The same, but refuses to replace an existing file: the new file appears whole under its name or
// not at all, even when another writer creates the same name meanwhile.
bool create(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes bytes to a file created anew at path, for a caller that makes a batch of such files durable
// at once (one filesystem sync) and then gives each its name. Whatever has the name already, a file a
// killed writer left or a link, is removed first and never written through. Nothing is flushed; on
// failure nothing is left at path.
bool stage(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Gives path a second name; fails when newPath exists. Both names then show the same file.
bool link(const QString &path, const QString &newPath, QString *error = nullptr);

// The largest file any reader takes in; anything bigger is no file this program wrote.
constexpr qint64 kMaxReadBytes = 4 * 1024 * 1024;

// The whole content of a regular file of at most maxBytes, without blocking on a pipe or a device.
// False (with the reason in *error) for anything else; nothing is allocated beyond the file's size.
bool read(const QString &path, QByteArray *bytes, QString *error = nullptr, qint64 maxBytes = kMaxReadBytes);

// Removes the temporary files of writes that never finished (the writer was killed) from folder.
// Only safe while holding the data root's lock.
void removeLeftovers(const QString &folder);

// Test seam: the step with this number, counted from 1 over every later write in the process, fails
// as a full disk would (ENOSPC). 0 turns the fault off.
void failStep(int number);
// Steps taken since the last failStep call.
int stepsTaken();

} // namespace AtomicFile
