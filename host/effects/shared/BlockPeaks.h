// The loudest magnitude a block of input reaches in each channel, and the level above
// which an effect that starts from what it first hears takes a block as sound.
#pragma once

#include "host/TavirOmnivarBase.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
// A level the denormal guard's stand-in for silence never reaches (it stays below 6e-8).
inline constexpr double kHeardLevel = 1e-6;

struct ChannelPeaks
{
    double left = 0.0;
    double right = 0.0;

    double louder() const { return std::max(left, right); }
};

template <typename T> ChannelPeaks peaksOf(T** inputs, int32 sampleFrames)
{
    ChannelPeaks p;
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        const double l = std::fabs(static_cast<double>(inputs[0][i]));
        const double r = std::fabs(static_cast<double>(inputs[1][i]));
        if (l > p.left) p.left = l;
        if (r > p.right) p.right = r;
    }
    return p;
}
} // namespace taviromnivar
