// The timed channel swappers: a frame counter runs through a plain half and an
// alternative half of one period each (1 to 10 minutes), and every change of state is
// a linear crossfade of a tenth of a second.
#pragma once

#include "StereoBassFrame.h"

#include <cstdint>

namespace taviromnivar::stereobass
{
inline double minutesDisplay(double v)
{
    return v * 9.0 + 1.0;
}
inline double minutesFromText(double minutes)
{
    return (minutes - 1.0) / 9.0;
}

inline constexpr EffectParam kMinutesParams[] = {
    numberParam("Minutes", "", 0.0f, minutesDisplay, minutesFromText)};

// A whole number of frames, truncated, its low 32 bits; a non-number or a negative
// count is no frames.
inline uint32 framesOf(double frames)
{
    if (!(frames > 0.0)) return 0u;
    if (frames >= 18446744073709551615.0) return 0xffffffffu;
    return static_cast<uint32>(static_cast<std::uint64_t>(frames));
}

enum class Alternative
{
    Swapped, // left and right exchanged
    Mono,    // both channels the mean of the two
};

struct SwapTimer
{
    uint32 timerCount = 0;
    uint32 period = 0;
    uint32 fadeLength = 0;

    void startBlock(float minutes, float sampleRate)
    {
        const double rate = static_cast<double>(sampleRate);
        period = framesOf((static_cast<double>(minutes) * 9.0 + 1.0) * 60.0 * rate);
        fadeLength = framesOf(rate * 0.1);
    }

    // One frame: the counter moves on, then the outputs follow its half.
    void frame(double& left, double& right, Alternative alternative)
    {
        ++timerCount;
        if (timerCount > 2u * period) timerCount = 0;
        const uint32 c = timerCount;
        const double inL = left;
        const double inR = right;
        // What the alternative state makes of each channel.
        const double mono = (inL + inR) * 0.5;
        const double altL = alternative == Alternative::Swapped ? inR : mono;
        const double altR = alternative == Alternative::Swapped ? inL : mono;
        if (c < period)
        {
            if (c >= fadeLength) return;
            const double x = static_cast<double>(c) / static_cast<double>(fadeLength);
            left = x * inL + (1.0 - x) * altL;
            right = x * inR + (1.0 - x) * altR;
            return;
        }
        const uint32 d = c - period;
        if (d >= fadeLength)
        {
            left = altL;
            right = altR;
            return;
        }
        const double x = static_cast<double>(d) / static_cast<double>(fadeLength);
        left = (1.0 - x) * inL + x * altL;
        right = (1.0 - x) * inR + x * altR;
    }
};
} // namespace taviromnivar::stereobass
