// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whole-file copies that never leave a half-written or missing target: the source is read first
// (a regular file of sane size, never a pipe), then stored whole through AtomicFile. On any failure
// the target stays as it was, the reason is logged and, when error is given, kept there.
namespace FileCopy {

// Replaces (or creates) target with the bytes of source.
bool replace(const QString &source, const QString &target, QString *error = nullptr);

// Copies source to target only when target does not exist yet.
bool copyNew(const QString &source, const QString &target, QString *error = nullptr);

} // namespace FileCopy
