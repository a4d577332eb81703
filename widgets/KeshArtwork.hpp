// One bitmap compiled into a plug-in: raw pixels with their size and layout. The build draws them
// (widgets/art/) and writes each plug-in's table of images.
#pragma once

#include "ImageBase.hpp"

struct KeshImageData
{
    const char* pixels;
    unsigned width;
    unsigned height;
    DGL::ImageFormat format;
};
