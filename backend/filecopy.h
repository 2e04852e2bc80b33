#pragma once

#include <QString>

// Whole-file copies that never leave a half-written or missing target: the source is read first, the
// copy is written to a temporary file beside the target and renamed over it. On any failure the
// target stays as it was and the reason is logged.
namespace FileCopy {

// Replaces (or creates) target with the bytes of source.
bool replace(const QString &source, const QString &target);

// Copies source to target only when target does not exist yet.
bool copyNew(const QString &source, const QString &target);

} // namespace FileCopy
