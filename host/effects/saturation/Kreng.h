// Odd harmonics added to the driven input: the Chebyshev polynomials of orders 3 to 13,
// each weighted by a fixed share and by an amplitude that rises while that harmonic
// moves slowly and falls while it moves fast.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::Kreng
{
inline constexpr EffectParam kParams[] = {
    numberParam("Kreng", "", 0.2f),
    numberParam("Nasty", "", 0.2f),
};

inline constexpr int kHarmonics = 6; // orders 3, 5, 7, 9, 11 and 13

class Kreng : public EffectFrame<Kreng, kParams>
{
public:
    static constexpr const char* effectName = "Kreng";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kKreng,
        kNasty,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Channel
    {
        double lastHarmonic[kHarmonics] = {};
        double lastSum = 0.0;
        double amplitude[kHarmonics] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    };

    Channel stateL;
    Channel stateR;
};
} // namespace taviromnivar::Kreng
