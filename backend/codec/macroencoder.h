// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>

class KeyNameTable;

// Macros in the device's form: the byte list the editor uploads, and the 128-byte block sent to a
// macro slot.
namespace MacroEncoder {

constexpr int kBlockSize = 128;
// The repeat count goes out as two bytes, high first.
constexpr int kMaxRepeat = 0xFFFF;
// Above this many 10-ms units a pause no longer fits the time byte and takes the long-delay form.
constexpr int kShortUnitsLimit = 127;

enum EventType { Delay = 0, KeyPress = 1, KeyRelease = 2, ButtonPress = 3, ButtonRelease = 4 };

// events are the stored "type,info" strings (0,120 / 1,A / 4,MS-L); key names become codes through
// names, unknown names as 0. The result: repeat count high and low, one (time, key) pair per key or
// button event with long-delay extensions after pairs whose time is 0, then the terminator 0, 0.
// A list without key or button events is just the repeat count.
QVariantList encode(const QStringList &events, int repeatCount, const KeyNameTable &names);

// Bytes encode() produces for a list; the editor refuses to grow a macro to kBlockSize - 2 or more.
int encodedLength(const QStringList &events);

// The byte list as the block a macro slot receives, zero-padded; nullopt when the list does not fit
// the block, since a cut list would lose its terminator and run into the zero padding.
std::optional<std::array<uchar, kBlockSize>> deviceBlock(const QVariantList &byteList);

} // namespace MacroEncoder
