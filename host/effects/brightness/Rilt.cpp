#include "Rilt.h"

#include "BrightnessCommon.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Rilt
{
TAVIR_REGISTER_EFFECT(Rilt, brightness::kBrightnessCategory, 77, true,
                      "Rilt is a different bright EQ from any other. Requires 44.1K.", "2022-11-21", {})

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and filter state are the compiled loop's
// own locals.
template <typename T> void Rilt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void Rilt::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    const double g22 = -2.0 * std::pow(2.0 * static_cast<double>(param[kTap22k]) - 1.0, 3.0);
    const double g15 = -std::pow(2.0 * static_cast<double>(param[kTap15k]) - 1.0, 3.0);
    const double g11 = -0.5 * std::pow(2.0 * static_cast<double>(param[kTap11k]) - 1.0, 3.0);
    const double D = 2.1 - static_cast<double>(param[kFilterQ]);
    const double outputLevel = static_cast<double>(param[kOutputLevel]);
    const double dryWet = static_cast<double>(param[kDryWet]);

    // Both channels go through their filters side by side, one pair of values per band
    // slot: the same operations lane by lane as one channel's, with the sign choices and
    // the divisor shared, and the band state held in locals for the block.
    StereoPair band[kBandRight];
    for (int slot = 0; slot < kBandRight; ++slot)
        band[slot] = pairOf(bandState[slot], bandState[slot + kBandRight]);
    const StereoPair divisor = splat<StereoPair>(D);
    // The phases and toggles held in locals too, and the half-rate filter of each frame
    // picked by a branch, so that every slot is reached at a fixed place and the whole
    // state stays in registers.
    int phaseNow = thirdPhase;
    bool halfRate = halfRateToggle;
    bool signA = toggleA;
    bool signB = toggleB;
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& frame)
                         {
                             const int phase = phaseNow;
                             phaseNow = nextThirdPhase(phaseNow);
                             // The sign choices both channels share.
                             const bool fullSign = halfRate;
                             const StereoPair x = frame;
                             const StereoPair y15 = thirdRateStep(band, phase, x, divisor);
                             // The half-rate filter of this frame (the other waits for the next one).
                             StereoPair y11;
                             if (halfRate)
                             {
                                 const bool halfSign = signA;
                                 signA = !signA;
                                 y11 = twoAccumulatorStep(band, kHalfAPrev, x, halfSign);
                                 leakPair(band, kHalfAPrev, divisor);
                             }
                             else
                             {
                                 const bool halfSign = signB;
                                 signB = !signB;
                                 y11 = twoAccumulatorStep(band, kHalfBPrev, x, halfSign);
                                 leakPair(band, kHalfBPrev, divisor);
                             }
                             const StereoPair y22 = twoAccumulatorStep(band, kFullPrev, x, fullSign);
                             leakPair(band, kFullPrev, divisor);
                             StereoPair out = x + (g22 * y22 + (g11 * y11 + g15 * y15));
                             // A channel whose output is not finite (out - out is not 0) has its
                             // band slots cleared to +0, which would otherwise keep it for good.
                             const auto finite = (out - out) == splat<StereoPair>(0.0);
                             if (__builtin_expect(_mm_movemask_pd(reinterpret_cast<__m128d>(finite)) != 3, 0))
                                 for (StereoPair& slot : band)
                                     slot = reinterpret_cast<StereoPair>(
                                         finite & reinterpret_cast<decltype(finite)>(slot));
                             if (outputLevel < 1.0) out *= outputLevel;
                             if (dryWet < 1.0) out = x * (1.0 - dryWet) + out * dryWet;
                             frame = out;
                             halfRate = !halfRate;
                         });
    thirdPhase = phaseNow;
    halfRateToggle = halfRate;
    toggleA = signA;
    toggleB = signB;
    for (int slot = 0; slot < kBandRight; ++slot)
    {
        bandState[slot] = band[slot][0];
        bandState[slot + kBandRight] = band[slot][1];
    }
}

template void Rilt::processSamples<float>(float**, float**, int32);
template void Rilt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Rilt
