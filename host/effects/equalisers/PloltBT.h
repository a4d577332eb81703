// A four-band equaliser that balances its bands by saturation instead of gain: each band
// crossfades toward a sine-shaped copy above its centre or a soft even-order one below;
// six passes in series, an output gain and a soft clipper one frame late.
#pragma once

#include "DruskCommon.h"
#include "host/effects/shared/HeldClipper.h"

namespace taviromnivar::PloltBT
{
enum
{
    kHigh,
    kHMid,
    kLMid,
    kBass,
    kOut,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("High", "", 0.5f), numberParam("HMid", "", 0.5f), numberParam("LMid", "", 0.5f),
    numberParam("Bass", "", 0.5f), numberParam("Out", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

using ::taviromnivar::HeldClipper;

// A band moved toward its shaped copy by how far its gain is from unity.
double shapeBand(double b, double g);

class PloltBT : public EffectFrame<PloltBT, kParams>
{
public:
    static constexpr const char* effectName = "PloltBT";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    equalisers::SlewPair stage[3][6] = {}; // [crossover][pass], both channels
    double coefficient[3] = {};
    HeldClipper clipL;
    HeldClipper clipR;
};
} // namespace taviromnivar::PloltBT
