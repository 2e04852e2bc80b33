// SPDX-License-Identifier: GPL-3.0-or-later
#include "profileimages.h"

namespace {
// Byte offsets within one 128-byte image. Which image a setter writes decides what each offset
// means.
constexpr int kMatrixMask = 2;
constexpr int kRgbColours = 24;
constexpr int kRecoilFlags = 65;
constexpr uchar kRecoilFlagBit = 0x04;
constexpr int kLightMode = 71;
constexpr int kLightLevel = 72;
constexpr int kLightSpeed = 73;
constexpr int kRecoil = 78;
constexpr uchar kRecoilMarker = 0xF0;
constexpr int kDpiHighBits = 82;
constexpr int kDpiCodes = 84;
// The eight DPI codes are written a second time from here, and setDpi always keeps both copies
// equal.
constexpr int kDpiCodesAgain = 92;
constexpr int kStageMask = 100;
constexpr int kSingleColours = 104;
} // namespace

void ProfileImages::setMatrixMask(uchar mask)
{
    m_images[0][kMatrixMask] = mask;
}

void ProfileImages::setDpi(const DpiEncoder::Codes &codes, uchar stageMask, bool withHighBits)
{
    // Image 0 is device-wide, so DPI and lighting are written alike into each of the profile
    // images 1 ... 4.
    for (int n = 1; n < kImages; ++n) {
        Image &image = m_images[size_t(n)];
        std::copy(codes.codes.begin(), codes.codes.end(), image.begin() + kDpiCodes);
        std::copy(codes.codes.begin(), codes.codes.end(), image.begin() + kDpiCodesAgain);
        image[kStageMask] = stageMask;
        if (withHighBits) {
            // The same high-bit byte goes into both offset 82 and offset 83.
            image[kDpiHighBits] = codes.highBits;
            image[kDpiHighBits + 1] = codes.highBits;
        }
    }
}

void ProfileImages::setLighting(const LightingEncoder::Values &values)
{
    for (int n = 1; n < kImages; ++n) {
        Image &image = m_images[size_t(n)];
        image[kLightMode] = values.mode;
        image[kLightLevel] = values.level;
        image[kLightSpeed] = values.third;
    }
}

void ProfileImages::setLightingSpeed(int image, uchar speed)
{
    // Only the speed byte of the one named image changes; the mode and level that setLighting
    // wrote stay.
    m_images[size_t(image)][kLightSpeed] = speed;
}

void ProfileImages::setColours(const std::array<uchar, 24> &colours, bool colourful)
{
    Image &image = m_images[colourful ? 0 : 1];
    // RGB mice take the 24 bytes at offset 24 of image 0. Single-colour mice take them at offset
    // 104 of image 1, which fills that image exactly to byte 127.
    std::copy(colours.begin(), colours.end(), image.begin() + (colourful ? kRgbColours : kSingleColours));
}

void ProfileImages::setRecoil(int gun, uchar times, uchar x, uchar y)
{
    // The gun number is shifted by one, so gun 1 writes image 2 and gun 3 writes image 4.
    Image &image = m_images[size_t(gun + 1)];
    image[kRecoil] = kRecoilMarker;
    image[kRecoil + 1] = times;
    image[kRecoil + 2] = x;
    image[kRecoil + 3] = y;
    // Only bit 0x04 of byte 65 is cleared, so the other flag bits stay as the mouse last reported
    // them.
    image[kRecoilFlags] &= uchar(~kRecoilFlagBit);
}
