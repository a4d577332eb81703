// The hidden-noise texture voice: a random walk re-aimed at each falling zero crossing,
// read through a sine at a depth that follows the level, and let through only where
// the signal slews fast.
#pragma once

#include "NoiseCommon.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>

namespace taviromnivar::dithers
{
struct TextureSettings
{
    double slewGain = 0.0;
    double p = 0.0;
    double levelFactor = 0.0;
    double depth = 0.0;
    double wet = 0.0;
    double dry = 1.0;
    // How a texture held in silence lets go.
    StoppedMemoryRelease release;
};

// A voice's input no larger than two of the denormal guard's stand-ins for a silent sample
// (the mid or side of two silent channels) is silence once it lasts this many frames: a
// quiet signal passes that close to zero only for a frame or two as it crosses it.
inline constexpr double kSilentVoiceInput = 2.0 * kSeedRange * kGuardScale;
inline constexpr int32 kSilentFrames = 32;

inline TextureSettings textureSettings(float bright, float punchy, float dryWet, float sampleRate)
{
    TextureSettings s;
    s.release = StoppedMemoryRelease::forCoefficient(0.0, sampleRate);
    s.slewGain = (std::pow(static_cast<double>(bright), 2.0) * 4.0 + 0.71) / overallScale(sampleRate);
    s.p = std::pow(static_cast<double>(punchy), 2.0);
    s.levelFactor = 0.86 - s.p * 0.125;
    s.depth = 0.2 - s.p * 0.125;
    s.wet = std::pow(static_cast<double>(dryWet), 5.0);
    s.dry = 1.0 - s.wet;
    return s;
}

struct TextureVoice
{
    bool polarity = false;
    double last = 0.0;
    double iir = 0.0;
    double noise = 0.0;
    double out = 0.0;
    bool flip = true;
    int32 silentFor = 0;

    // The texture moves only as fast as the signal slews, so when the input falls silent it
    // stops where it stood: from 96 kHz up, where the gate opens less on each step, the step
    // into silence after loud noise left up to a tenth of full scale as an offset for good,
    // and a quiet stop does so at any rate. In silence, once the gate has all but shut, the
    // texture and its lag let go of what they hold.
    double run(double x, uint32 seed, const TextureSettings& s)
    {
        if (x < 0.0)
        {
            if (polarity) flip = noise < 0.0;
            polarity = false;
        }
        else
            polarity = true;
        const double r = fraction(seed);
        noise = flip ? noise + r : noise - r;
        flip = !flip;
        double y = inlineFmax(inlineFmin(x, 1.0), -1.0);
        if (s.p < 0.4999) y = std::sin(y) * (1.0 - 2.0 * s.p) + 2.0 * s.p * y;
        if (s.p > 0.5001) y = std::asin(y) * (2.0 * s.p - 1.0) + (1.0 - (2.0 * s.p - 1.0)) * y;
        const double g = inlineFmin(1.0, std::fabs(y - last) * s.slewGain);
        last = s.levelFactor * y;
        const double m = inlineFmin(1.0, (g * 2.472) * (g * 2.472));
        const double n = std::sin(s.depth * noise * std::fabs(y));
        onePoleToward(iir, n, m);
        out = (1.0 - g) * out + g * iir;
        silentFor = std::fabs(x) <= kSilentVoiceInput ? std::min(silentFor + 1, kSilentFrames) : 0;
        if (g < s.release.share && silentFor == kSilentFrames)
        {
            s.release.apply(iir);
            s.release.apply(out);
        }
        return out;
    }
};
} // namespace taviromnivar::dithers
