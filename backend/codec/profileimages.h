// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dpiencoder.h"
#include "lightingencoder.h"

#include <array>

// The 560 family's five 128-byte profile images as the view holds them: image 0 the device-wide
// values, images 1 ... 4 the four profiles. Only the bytes named here are ever changed; everything
// else is carried through as the mouse last reported it.
class ProfileImages
{
public:
    static constexpr int kImages = 5;
    static constexpr int kImageSize = 128;
    using Image = std::array<uchar, kImageSize>;

    Image &image(int n) { return m_images[size_t(n)]; }
    const Image &image(int n) const { return m_images[size_t(n)]; }

    void setMatrixMask(uchar mask);
    // Codes and mask into images 1 ... 4; the high-bit bytes only when the sensor has them.
    void setDpi(const DpiEncoder::Codes &codes, uchar stageMask, bool withHighBits);
    void setLighting(const LightingEncoder::Values &values);
    void setLightingSpeed(int image, uchar speed);
    // Eight colours (R, G, B each): into image 0 on RGB mice, image 1 on single-colour mice.
    void setColours(const std::array<uchar, 24> &colours, bool colourful);
    // The recoil values of gun 1 ... 3 into image gun + 1.
    void setRecoil(int gun, uchar times, uchar x, uchar y);

private:
    std::array<Image, kImages> m_images{};
};
