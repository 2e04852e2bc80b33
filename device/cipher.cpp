// SPDX-License-Identifier: GPL-3.0-or-later
#include "cipher.h"

#include <utility>

namespace {

constexpr char kCipherKey[9] = "TaLpmOrs";

// Returns key byte i with its two nibbles exchanged, for example 0x12 becomes 0x21; i is 0 ... 7,
// so the terminating zero of the key is never read.
uchar swappedKeyByte(int i)
{
    const uchar k = uchar(kCipherKey[i]);
    return uchar((k << 4) | (k >> 4));
}

// The four swaps touch disjoint pairs, so a second call undoes the first, which is why unscramble
// reuses it unchanged.
void exchangePairs(uchar *b)
{
    std::swap(b[0], b[5]);
    std::swap(b[1], b[4]);
    std::swap(b[2], b[7]);
    std::swap(b[3], b[6]);
}

// XOR is its own inverse, so the same call mixes and unmixes; bytes 0 and 7 are left alone.
void mixSecrecyCode(uchar *b, const uchar *code)
{
    for (int i = 1; i <= 6; ++i)
        b[i] ^= code[i];
}

// Byte 0 becomes the most significant byte, so the 64-bit rotation carries bits across byte
// boundaries in block order; fromBigEndian64 writes them back the same way.
quint64 toBigEndian64(const uchar *b)
{
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | b[i];
    return v;
}

void fromBigEndian64(quint64 v, uchar *b)
{
    for (int i = 7; i >= 0; --i, v >>= 8)
        b[i] = uchar(v & 0xFF);
}

} // namespace

// The sum may pass 255; only its low byte is complemented, for example a total of 0x105 gives
// ~0x05 = 0xFA.
uchar Cipher::checksum(const uchar *block7)
{
    uint sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += block7[i];
    return uchar(~sum & 0xFF);
}

void Cipher::scramble(uchar *block8, const uchar *secrecyCode)
{
    exchangePairs(block8);
    mixSecrecyCode(block8, secrecyCode);
    const quint64 v = toBigEndian64(block8);
    // Rotates the whole block left by 3 bits, so the top 3 bits of byte 0 come out at the bottom
    // of byte 7.
    fromBigEndian64((v << 3) | (v >> 61), block8);
    for (int i = 0; i < 8; ++i)
        block8[i] = uchar(block8[i] + swappedKeyByte(i));
}

void Cipher::unscramble(uchar *block8, const uchar *secrecyCode)
{
    // Undoes the scramble steps in reverse order; the subtraction wraps modulo 256 just as the
    // addition did.
    for (int i = 0; i < 8; ++i)
        block8[i] = uchar(block8[i] - swappedKeyByte(i));
    const quint64 v = toBigEndian64(block8);
    fromBigEndian64((v >> 3) | (v << 61), block8);
    mixSecrecyCode(block8, secrecyCode);
    exchangePairs(block8);
}

bool Cipher::replyAnswers(const uchar *reply, int length, uchar code)
{
    // The length is tested first, so a reply shorter than 8 bytes is never read beyond its end.
    return length >= 8 && reply[0] == code && reply[7] == checksum(reply);
}
