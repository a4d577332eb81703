// A flanging modulation of 2 to 48 taps, each on its own sweep, phase and rate, with the
// depth set by the rate; the direct signal is part of the normalised sum.
#pragma once

#include "ModulatedDelayCommon.h"

#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Zheibiazz
{
inline double tapsShown(double v)
{
    return std::floor(v * 46.0 + 2.9);
}
// A typed tap count, rounded, comes back as the same count through the display.
inline double tapsFromText(double x)
{
    const double v = (static_cast<double>(std::roundf(static_cast<float>(x))) + 0.1 - 2.9) / 46.0;
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

enum
{
    kZheibiazz,
    kFullness,
    kBrighten,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Zheibiazz", "vox", 0.5f, tapsShown, tapsFromText),
    numberParam("Fullness", " ", 0.0f),
    numberParam("Brighten", " ", 1.0f),
    numberParam("Dry/Wet", " ", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

class Zheibiazz : public EffectFrame<Zheibiazz, kParams>
{
public:
    static constexpr const char* effectName = "Zheibiazz";
    static constexpr int32 kPeriod = 32767;
    static constexpr int32 kMostTaps = 48;

    Zheibiazz()
    {
        for (double& s : sweep) s = ambience::kQuarterTurn;
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // The controls that place the taps are held to 0..1.
        const int32 taps = static_cast<int32>(tapsShown(unitRange(param[kZheibiazz])));
        const double fullness = unitRange(param[kFullness]);
        const double rate = std::pow(static_cast<double>(static_cast<float>(fullness) / 12.0f) + 0.4, 10.0) *
                            overallScale(sampleRate);
        const double depth = 0.002 / rate;
        double phase[kMostTaps + 1] = {};
        double base[kMostTaps + 2] = {};
        double inc[kMostTaps + 1] = {};
        for (int32 k = 1; k <= taps; ++k)
        {
            phase[k] = (k - 1) * (3.141592653589793 / taps);
            base[k] = k * depth;
            inc[k] = rate / (static_cast<double>(k) / taps + 1.0);
        }
        const double norm = std::sqrt(static_cast<double>(taps)) * 4.0;
        const double brighten = param[kBrighten];
        const double dryWet = param[kDryWet];
        if (sampleFrames <= 0) return;

        // The same operations in the AVX forms where the processor has them.
        inWideLanesWherePresent(
            [&] {
                frames(inputs, outputs, sampleFrames, taps, depth, phase, base, inc, norm, brighten, dryWet);
            });
    }

private:
    template <typename T>
    void frames(T** inputs, T** outputs, int32 sampleFrames, int32 taps, double depth, const double* phase,
                const double* base, const double* inc, double norm, double brighten, double dryWet)
    {
        ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                [&](double& sampleL, double& sampleR)
                                {
                                    const double inL = ambience::admitFinite(sampleL);
                                    const double inR = ambience::admitFinite(sampleR);
                                    const double vL = inL + pairL.step(inL, flip) * brighten;
                                    const double vR = inR + pairR.step(inR, flip) * brighten;
                                    flip = !flip;
                                    const int32 w = Ring::position(writeIndex);
                                    ring.write(w, vL, vR);
                                    // Both channels' sums side by side, each in tap order.
                                    StereoPair sum = pairOf(vL, vR);
                                    // The taps' sines first, free to overlap, then their
                                    // places two taps at a time, then the reads, summed in
                                    // tap order.
                                    for (int32 k = 1; k <= taps; ++k)
                                    {
                                        sine[k - 1] = std::sin(sweep[k] + phase[k]);
                                        ambience::advanceSweep(sweep[k], inc[k]);
                                    }
                                    alignas(16) int32 element[kMostTaps];
                                    alignas(16) double fraction[kMostTaps];
                                    for (int32 k = 0; k < taps; k += 2)
                                    {
                                        StereoPair s;
                                        __builtin_memcpy(&s, sine + k, sizeof s);
                                        StereoPair b;
                                        __builtin_memcpy(&b, base + k + 1, sizeof b);
                                        Ring::placeTwo(w, s * depth + b, element + k, fraction + k);
                                    }
                                    for (int32 k = 0; k < taps; ++k)
                                        sum += ring.readAt(element[k], fraction[k]);
                                    --writeIndex;
                                    sampleL = ambience::wetMix(inL, sum[0] / norm, dryWet);
                                    sampleR = ambience::wetMix(inR, sum[1] / norm, dryWet);
                                });
    }

    using Ring = ambience::MirroredPairRing<kPeriod, 65540>;
    Ring ring;
    double sweep[kMostTaps + 1] = {};
    // This frame's sines, tap k at k - 1; an odd count leaves one after the last, read
    // alongside and unused.
    double sine[kMostTaps] = {};
    int32 writeIndex = 0;
    ambience::PairFilter pairL;
    ambience::PairFilter pairR;
    bool flip = true;
};
} // namespace taviromnivar::Zheibiazz
