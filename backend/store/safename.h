// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Names typed by the user (macros) or read from settings (language codes) become file names. A name
// is refused when it could leave its folder or is not a plain name: empty, only dots and spaces, starting
// with a dot (".", "..", "...", a hidden file), longer than 64 characters, or holding '/', '\', NUL
// or any other control character.
namespace SafeName {

constexpr int kMaxLength = 64;

// True when name may be used as a file name; otherwise false with the reason in *why.
bool isValid(const QString &name, QString *why = nullptr);

} // namespace SafeName
