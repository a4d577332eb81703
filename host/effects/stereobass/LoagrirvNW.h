// An aggressive widener: the side is lifted through a number of sine-law gain stages
// and a thickening stage, then loses its low end through a level-dependent one-pole
// high-pass; the mid may be squashed by its own sine saturator.
#pragma once

#include "StereoBassFrame.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::LoagrirvNW
{
inline constexpr EffectParam kParams[] = {numberParam("Wide", "", 0.0f), numberParam("MonoBs", "", 0.0f),
                                          numberParam("CSquish", "", 0.0f)};

inline constexpr double kFourOverPi = 1.273239544735162;

// Keeps the sign, lifts small values and reaches ±1 from a magnitude of 1 on.
inline double sineStage(double s)
{
    const double y = std::sin(std::min(kHalfPiEightPlaces, std::fabs(s) * kHalfPiEightPlaces));
    if (s > 0.0) return y;
    if (s < 0.0) return -y;
    return 0.0;
}

// The last, partial stage: the side faded toward its stage by count.
inline double partialStage(double side, double count)
{
    return (1.0 - count) * side + count * sineStage(side);
}

// The thickening bump, (1 - cos) of the side scaled by thick.
inline double thickBump(double side, double thick)
{
    const double c = std::cos(std::min(kHalfPiEightPlaces, std::fabs(side) * kHalfPiEightPlaces));
    return (1.0 - c) * kPi * thick;
}

// The mid's sine saturation, scaled by squish.
inline double squishTerm(double mid, double squish)
{
    return std::sin(std::min(kHalfPiEightPlaces, std::fabs(mid) / kFourOverPi)) * kFourOverPi * squish;
}

// The same three for a block that knows whether their weight (count, thick, squish) is
// +0, as at the defaults. Each term is then +0 times a finite value (the sines and the
// cosine take arguments clamped to a quarter turn, a non-number clamped to the quarter
// turn itself; the bump's 1 - c is not below 0, nor the squish's sine): +0 where its
// partner is a zero or positive, so the bump and the squish are +0; the stage's is -0 only
// for a negative side, which adding it leaves as it is, and +0 for a zero side (whose
// stage is +0). So +0 takes each term's place, and the library calls are left out.
inline double partialStage(double side, double count, bool staged)
{
    return staged ? partialStage(side, count) : (1.0 - count) * side + 0.0;
}
inline double thickBump(double side, double thick, bool thickened)
{
    return thickened ? thickBump(side, thick) : 0.0;
}
inline double squishTerm(double mid, double squish, bool squished)
{
    return squished ? squishTerm(mid, squish) : 0.0;
}

class LoagrirvNW : public EffectFrame<LoagrirvNW, kParams>
{
public:
    static constexpr const char* effectName = "LoagrirvNW";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kWide,
        kMonoBs,
        kCSquish,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double sideLowState = 0.0;
};
} // namespace taviromnivar::LoagrirvNW
