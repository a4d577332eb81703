// One control for the isolated band: two fourteenth-order Butterworth lowpass chains
// used as a crossover pair. The lower chain's output taken from the input leaves what
// lies above the lower corner, the upper chain then removes what lies above the upper
// corner. "Iso" moves the band from a lowpass through the full range to a highpass, "Q"
// pulls both corners together. The band leaves through the soft clipper, one frame late.
#pragma once

#include "SteepSplitCommon.h"

#include "host/effects/shared/HeldClipper.h"

namespace taviromnivar::Keflork3
{
using namespace passfilters;

enum
{
    kIso,
    kQ,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Iso", "", 0.5f),
    numberParam("Q", "", 0.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr double kLowestCorner = 0.00025;

// The corners of both chains, as fractions of the sample rate.
struct Corners
{
    double upper = 0.0;
    double lower = 0.0;
};
Corners cornersOf(double iso, double q, double scale);

class Keflork3 : public EffectFrame<Keflork3, kParams>
{
public:
    static constexpr const char* effectName = "Keflork3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    GlidingLowpassChain upperStage;
    GlidingLowpassChain lowerStage;
    HeldClipper clipL;
    HeldClipper clipR;
};
} // namespace taviromnivar::Keflork3
