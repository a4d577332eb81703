// Checks of a member's compiled images against the sizes and pixel layouts its editor expects.
#pragma once

#include "KeshArtwork.hpp"

#include <gtest/gtest.h>

namespace kesh_test
{

inline void expectImage(const KeshImageData& img, unsigned w, unsigned h, DGL::ImageFormat format,
                        const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    EXPECT_EQ(img.format, format);
    ASSERT_NE(img.pixels, nullptr);
    // Not a blank image: a background carries its legends, a knob its pointer.
    const unsigned bpp = format == DGL::kImageFormatBGRA ? 4 : 3;
    unsigned distinct = 0;
    for (size_t i = bpp; i < size_t(w) * h * bpp && distinct < 3; i += bpp)
        if (img.pixels[i] != img.pixels[0]) ++distinct;
    EXPECT_GE(distinct, 3u);
}

} // namespace kesh_test
