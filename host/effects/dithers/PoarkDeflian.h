// A six-band gate run nine times in series: each pass splits the signal by five
// one-pole crossovers, gates every band against its own threshold and sums the bands
// again, with its own crossover state but the same gates, so the gating compounds.
#pragma once

#include "NoiseCommon.h"

#include "host/StereoPair.h"

namespace taviromnivar::PoarkDeflian
{
inline constexpr EffectParam kParams[] = {
    numberParam("High", "", 0.0f),   numberParam("HMid", "", 0.0f),    numberParam("Mid", "", 0.0f),
    numberParam("LMid", "", 0.0f),   numberParam("Bass", "", 0.0f),    numberParam("Sub", "", 0.0f),
    numberParam("Speed", "", 0.25f), numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr int kBands = 6;
inline constexpr int kCrossovers = 5;
inline constexpr int kPasses = 9;

class PoarkDeflian : public EffectFrame<PoarkDeflian, kParams>
{
public:
    static constexpr const char* effectName = "PoarkDeflian";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kHigh,
        kHMid,
        kMid,
        kLMid,
        kBass,
        kSub,
        kSpeed,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // Gate levels, opened to 1 (and used at most 1), High to Sub; the left channel's in
    // the first lane, the right's in the second.
    StereoPair gate[kBands] = {{1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}};
    // Per crossover and pass: s0 and s1, each with both channels' lanes.
    StereoPair crossoverS0[kCrossovers][kPasses] = {};
    StereoPair crossoverS1[kCrossovers][kPasses] = {};
    double crossoverCoefficient[kCrossovers] = {};
};
} // namespace taviromnivar::PoarkDeflian
