// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The frame arithmetic shared by the program and the virtual mouse.
namespace Cipher {

// Complement of the low byte of the sum of the code and its six parameters.
uchar checksum(const uchar *block7);

// Whether a plain reply block of length bytes answers the command with this code: all eight bytes
// came, byte 0 echoes the code and byte 7 is the checksum of bytes 0 ... 6.
bool replyAnswers(const uchar *reply, int length, uchar code);

// Scrambles / restores an 8-byte command or reply block in place. Bytes 1 ... 6 of secrecyCode are
// used; bytes 0 and 7 never are.
void scramble(uchar *block8, const uchar *secrecyCode);
void unscramble(uchar *block8, const uchar *secrecyCode);

} // namespace Cipher
